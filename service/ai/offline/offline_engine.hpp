#pragma once
// The default engine when no provider is configured: deterministic rules, no
// network. Token counts are estimates.
#include "ai/ai_config.hpp"
#include "ai/ai_engine.hpp"

namespace lumora::ai {

inline constexpr const char* kSpeechRecognitionNotConfigured =
    "语音识别服务未配置，请在服务配置中设置语音识别接口后再使用语音回答";

class OfflineEngine final : public AiEngine {
 public:
  OfflineEngine() = default;
  // Speech recognition needs a provider even when everything else is offline.
  explicit OfflineEngine(AiConfig config) : config_(std::move(config)) {}

  std::string_view kind() const override { return "offline"; }
  AiResult recognizeJd(std::string_view jd_text) const override;
  AiResult smartAnswer(const Json& job, const Json& resume, std::string_view question,
                       const Json& history) const override;
  AiResult smartFill(std::string_view resume_text) const override;
  AiResult analyzeResume(std::string_view resume_text) const override;
  AiResult optimizeProfile(const Json& profile) const override;
  AiResult matchJob(const Json& job, const Json& resume) const override;
  AiResult generateQuestions(const QuestionRequest& request) const override;
  AiResult answerQuestion(const Json& question, const Json& job, const Json& resume) const override;
  AiResult analyzeAnswer(const Json& question, const Json& job, const Json& resume,
                         std::string_view answer) const override;
  AiResult interviewerTurn(const InterviewTurnInput& input) const override;
  AiResult reviewInterview(const Json& job, const Json& transcript, int duration_seconds) const override;
  AiResult transcribe(std::string_view wav_bytes) const override;

 private:
  AiConfig config_;
};

}  // namespace lumora::ai
