#pragma once
// The AI roles the service plays. Inputs are the records as the service stores
// them (job record, resume record with `parsed_data` and `parsed_text`,
// question record, transcript list); outputs are shaped like what the client
// reads from each endpoint.
#include "ai/ai_result.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace lumora::ai {

struct InterviewTurnInput {
  Json job;         // job record
  Json resume;      // resume record, or null
  Json transcript;  // list of {role, content}, the candidate's latest answer last
  int planned_minutes = 20;
  int elapsed_seconds = 0;
  std::string answer_detail;
};

struct QuestionRequest {
  Json job;
  Json resume;
  std::string category;  // predicted, frequent or professional
  int count = 8;
  Json existing = Json::array();  // contents already in the bank, to avoid repeats
};

// Receives each piece of a free-text answer's visible text as it is written and answers whether
// the reader still wants the rest (false cancels the call). An empty piece only asks.
using TextPieces = std::function<bool(std::string_view piece)>;

class AiEngine {
 public:
  virtual ~AiEngine() = default;

  // "offline" or "openai": stored with usage rows, shown nowhere.
  virtual std::string_view kind() const = 0;

  // {title, company, salary, experience, education, jd_text, description,
  //  ai_description, responsibilities, requirements, skills}
  virtual AiResult recognize_jd(std::string_view jd_text) const = 0;
  // {answer}
  virtual AiResult smart_answer(const Json& job, const Json& resume, std::string_view question,
                                const Json& history) const = 0;
  // profile keys of the smart fill answer
  virtual AiResult smart_fill(std::string_view resume_text) const = 0;
  // {score, summary, highlights, issues, suggestions}
  virtual AiResult analyze_resume(std::string_view resume_text) const = 0;
  // {sections: [{title, content}]}
  virtual AiResult optimize_profile(const Json& profile) const = 0;
  // {score, result: {dimensions, jd_coverage, competitiveness, interview_risk,
  //  optimization_impact, summary, core_keywords, missing_keywords, suggestions}}
  virtual AiResult match_job(const Json& job, const Json& resume) const = 0;
  // {questions: [{content, answer_guide, importance}]}
  virtual AiResult generate_questions(const QuestionRequest& request) const = 0;
  // {answer}
  virtual AiResult answer_question(const Json& question, const Json& job, const Json& resume) const = 0;
  // {score, summary, strengths, suggestions, improved_answer}; the resume record (or null)
  // lets the analysis point at the candidate's own experiences.
  virtual AiResult analyze_answer(const Json& question, const Json& job, const Json& resume,
                                  std::string_view answer) const = 0;
  // {content}: the interviewer's next turn
  virtual AiResult interviewer_turn(const InterviewTurnInput& input) const = 0;
  // The three free-text answers with their text handed to `pieces` as it is written. An engine
  // that writes the whole answer at once hands it over as one piece.
  virtual AiResult smart_answer_streamed(const Json& job, const Json& resume, std::string_view question,
                                         const Json& history, const TextPieces& pieces) const {
    return whole_piece(smart_answer(job, resume, question, history), "answer", pieces);
  }
  virtual AiResult answer_question_streamed(const Json& question, const Json& job, const Json& resume,
                                            const TextPieces& pieces) const {
    return whole_piece(answer_question(question, job, resume), "answer", pieces);
  }
  virtual AiResult interviewer_turn_streamed(const InterviewTurnInput& input, const TextPieces& pieces) const {
    return whole_piece(interviewer_turn(input), "content", pieces);
  }
  // {score, review: {dimensions (five), summary, highlights, improvements}}
  virtual AiResult review_interview(const Json& job, const Json& transcript, int duration_seconds) const = 0;
  // {text}: speech recognition of a WAV file
  virtual AiResult transcribe(std::string_view wav_bytes) const = 0;

 protected:
  static AiResult whole_piece(AiResult result, const char* key, const TextPieces& pieces) {
    if (result && result->data.is_object() && result->data.contains(key) && result->data[key].is_string())
      pieces(result->data[key].get<std::string>());
    return result;
  }
};

}  // namespace lumora::ai
