/*
 * Declares OfflineEngine, the AiEngine that reports kind "offline" and answers every call with
 * rule functions. Its only state is an AiConfig, which is consulted just for speech recognition.
 */
#pragma once
// The default engine when no provider is configured: deterministic rules, no
// network. Token counts are estimates.
#include "ai/ai_config.hpp"
#include "ai/ai_engine.hpp"

namespace lumora::ai {

// Message carried by transcribe's not_configured failure when no speech-recognition provider is
// set. It tells the user to configure one before answering by voice.
inline constexpr const char* kSpeechRecognitionNotConfigured =
    "语音识别服务未配置，请在服务配置中设置语音识别接口后再使用语音回答";

class OfflineEngine final : public AiEngine {
 public:
  // A default-built engine holds a default AiConfig. Whether transcribe can work then depends only
  // on what that config's speech_recognition reports as configured.
  OfflineEngine() = default;
  // Speech recognition needs a provider even when everything else is offline.
  explicit OfflineEngine(AiConfig config) : config_(std::move(config)) {}

  std::string_view kind() const override { return "offline"; }
  AiResult recognize_jd(std::string_view jd_text) const override;
  AiResult smart_answer(const Json& job, const Json& resume, std::string_view question,
                        const Json& history) const override;
  AiResult smart_fill(std::string_view resume_text) const override;
  AiResult analyze_resume(std::string_view resume_text) const override;
  AiResult optimize_profile(const Json& profile) const override;
  AiResult match_job(const Json& job, const Json& resume) const override;
  AiResult generate_questions(const QuestionRequest& request) const override;
  AiResult answer_question(const Json& question, const Json& job, const Json& resume) const override;
  AiResult analyze_answer(const Json& question, const Json& job, const Json& resume,
                          std::string_view answer) const override;
  AiResult interviewer_turn(const InterviewTurnInput& input) const override;
  AiResult review_interview(const Json& job, const Json& transcript, int duration_seconds) const override;
  AiResult transcribe(std::string_view wav_bytes) const override;

 private:
  // Read only by transcribe; every other call ignores it.
  AiConfig config_;
};

}  // namespace lumora::ai
