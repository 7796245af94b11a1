#pragma once
// The engine for any provider or local server that speaks the OpenAI chat
// completions API (JSON output) and /audio/transcriptions.
#include "ai/ai_config.hpp"
#include "ai/ai_engine.hpp"

namespace lumora::ai {

// A model's whole answer text and the tokens it cost.
struct Completion {
  std::string content;
  std::int64_t tokens = 0;
};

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

  AiResult smart_answer_streamed(const Json& job, const Json& resume, std::string_view question, const Json& history,
                                 const TextPieces& pieces) const override;
  AiResult answer_question_streamed(const Json& question, const Json& job, const Json& resume,
                                    const TextPieces& pieces) const override;
  AiResult interviewer_turn_streamed(const InterviewTurnInput& input, const TextPieces& pieces) const override;

 private:
  Json request_body(const Json& messages, bool stream) const;
  std::expected<Completion, AiError> complete(const Json& messages) const;
  // The same with "stream": the visible text goes to `pieces` as it arrives.
  std::expected<Completion, AiError> complete_streamed(const Json& messages, const std::vector<std::string>& keys,
                                                       const TextPieces& pieces) const;
  // One chat completion whose answer must be a JSON object.
  AiResult chat(const Json& messages) const;
  // One whose answer is text: a JSON object holding it under one of `keys`, or plain text.
  // Streamed when `pieces` is given.
  AiResult chat_text(const Json& messages, const std::vector<std::string>& keys, const TextPieces* pieces) const;
  AiResult interviewer_turn_of(const InterviewTurnInput& input, const TextPieces* pieces) const;

  AiConfig config_;
};

}  // namespace lumora::ai
