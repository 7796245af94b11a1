/*
 * Implements the factory in one of two ways, chosen at compile time by LUMORA_AI_ENGINES. With the
 * engines built in, it wires the configured engine, an offline fallback, a synthesized voice and
 * the resume readers. Without them, every entry point answers with nothing, null, false or a
 * Chinese error line. make_ai_parts picks the provider engine only when the chat configuration
 * reports itself configured, and always builds a separate offline engine beside it. document_text
 * routes each DocumentKind to its reader.
 */
#include "ai/engine_factory.hpp"

#if LUMORA_AI_ENGINES
#include "ai/documents/image_ocr.hpp"
#include "ai/documents/pdf_scan.hpp"
#include "ai/documents/pdf_text.hpp"
#include "ai/offline/interview_review.hpp"
#include "ai/offline/offline_engine.hpp"
#include "ai/openai/openai_engine.hpp"
#include "ai/openai/provider_client.hpp"
#include "ai/speech/speech_synthesizer.hpp"
#endif

namespace lumora::ai {

#if LUMORA_AI_ENGINES

namespace {

// Adapts SpeechSynthesizer to the Voice interface: a successful synthesis yields only its audio
// bytes, moved out, and an error is passed on unchanged.
class SynthesizedVoice : public Voice {
 public:
  explicit SynthesizedVoice(bool enabled) : synthesizer_(enabled) {}
  std::expected<std::string, std::string> speak(std::string_view text) const override {
    auto audio = synthesizer_.synthesize(text);
    if (!audio) return std::unexpected(audio.error());
    return std::move(audio->bytes);
  }

 private:
  SpeechSynthesizer synthesizer_;
};

}  // namespace

bool engines_built_in() { return true; }

std::optional<AiParts> make_ai_parts(const AiConfig& config) {
  initProviderHttp();
  AiParts parts;
  if (config.chat.configured())
    parts.engine = std::make_shared<OpenAiEngine>(config);
  else
    parts.engine = std::make_shared<OfflineEngine>(config);
  parts.offline = std::make_shared<OfflineEngine>(config);
  parts.voice = std::make_shared<SynthesizedVoice>(config.speech_enabled);
  return parts;
}

Json measure_delivery(const Json& transcript) { return offline::measureDelivery(transcript); }

bool picture_too_large(std::string_view image_bytes) {
  const auto pixels = picturePixels(image_bytes);
  return pixels && *pixels > kMaxPicturePixels;
}

std::expected<std::string, std::string> document_text(DocumentKind kind, std::string_view bytes) {
  switch (kind) {
    case DocumentKind::pdf_text:
      return pdfText(bytes);
    case DocumentKind::pdf_scan:
      return pdfScanText(bytes);
    case DocumentKind::picture:
      return imageText(bytes);
  }
  // Reached only for a value outside the three named kinds, such as an integer cast to
  // DocumentKind.
  return std::unexpected(std::string("读取简历文件的方式不正确"));
}

#else

bool engines_built_in() { return false; }
std::optional<AiParts> make_ai_parts(const AiConfig&) { return std::nullopt; }
Json measure_delivery(const Json&) { return Json(); }
bool picture_too_large(std::string_view) { return false; }
std::expected<std::string, std::string> document_text(DocumentKind, std::string_view) {
  return std::unexpected(std::string("本服务未包含文档识别"));
}

#endif

}  // namespace lumora::ai
