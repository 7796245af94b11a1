#pragma once
// The engine for any provider or local server that speaks the OpenAI chat
// completions API (JSON output) and /audio/transcriptions.
#include "ai/ai_config.hpp"
#include "ai/ai_engine.hpp"

namespace lumora::ai {

// Speech recognition through /audio/transcriptions; both engines use it when
// a recogniser is configured.
AiResult transcribeWithProvider(const ProviderSettings& settings, const AiConfig& config, std::string_view wav_bytes);

class OpenAiEngine final : public AiEngine {
 public:
  explicit OpenAiEngine(AiConfig config);

  std::string_view kind() const override { return "openai"; }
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
  // One chat completion whose answer must be a JSON object.
  AiResult chat(const Json& messages) const;

  AiConfig config_;
};

}  // namespace lumora::ai
