#pragma once
// The engine for any provider or local server that speaks the OpenAI chat
// completions API (JSON output) and /audio/transcriptions.
#include "ai/ai_config.hpp"
#include "ai/ai_engine.hpp"

namespace lumora::ai {

// Speech recognition through /audio/transcriptions; both engines use it when
// a recogniser is configured.
AiResult transcribe_with_provider(const ProviderSettings& settings, const AiConfig& config, std::string_view wav_bytes);

class OpenAiEngine final : public AiEngine {
 public:
  explicit OpenAiEngine(AiConfig config);

  std::string_view kind() const override { return "openai"; }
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
  // One chat completion whose answer must be a JSON object.
  AiResult chat(const Json& messages) const;

  AiConfig config_;
};

}  // namespace lumora::ai
