#pragma once
// Builds what the service takes from the AI library: the engines, the interviewer's voice and
// the readers of resume files. The one place that knows whether those are part of this build;
// without them the service runs with its AI endpoints off.
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ai/ai_config.hpp"
#include "ai/ai_engine.hpp"

namespace lumora::ai {

// The interviewer's voice: MP3 bytes of a text (none when speech is off), or one Chinese line.
class Voice {
 public:
  virtual ~Voice() = default;
  virtual std::expected<std::string, std::string> speak(std::string_view text) const = 0;
};

struct AiParts {
  // The provider's engine when one is configured, the offline rules otherwise.
  std::shared_ptr<const AiEngine> engine;
  // Reviews fall back to it when the provider fails, so no interview stays unreviewed.
  std::shared_ptr<const AiEngine> offline;
  std::shared_ptr<const Voice> voice;
};

// Whether this build has the engines; the service registers its AI endpoints only then.
bool engines_built_in();

// The parts the configuration asks for; nothing when the engines are not built in.
std::optional<AiParts> make_ai_parts(const AiConfig& config);

// How the spoken answers of a transcript were delivered; null when there is nothing to measure
// or no engine in this build.
Json measure_delivery(const Json& transcript);

// Whether a picture has more pixels than its text can be recognised from (false when its header
// cannot be read: the reading then says so).
bool picture_too_large(std::string_view image_bytes);

enum class DocumentKind { pdf_text, pdf_scan, picture };
// The text of a resume file. May throw on files that exhaust memory: run it in a child process.
std::expected<std::string, std::string> document_text(DocumentKind kind, std::string_view bytes);

}  // namespace lumora::ai
