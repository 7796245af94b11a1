#pragma once
// The Chinese prompts for each AI role. Every prompt asks for one JSON object
// and forbids inventing experience the resume does not hold.
#include "ai/ai_engine.hpp"

#include <string>

namespace lumora::ai::prompts {

struct Prompt {
  std::string system;
  std::string user;
};

Prompt recognize_jd(std::string_view jd_text);
Prompt smart_answer(const Json& job, const Json& resume, std::string_view question);
Prompt smart_fill(std::string_view resume_text);
Prompt analyze_resume(std::string_view resume_text);
Prompt optimize_profile(const Json& profile);
Prompt match_job(const Json& job, const Json& resume);
Prompt generate_questions(const QuestionRequest& request);
Prompt answer_question(const Json& question, const Json& job, const Json& resume);
Prompt analyze_answer(const Json& question, const Json& job, const Json& resume, std::string_view answer);
Prompt interviewer(const InterviewTurnInput& input);
Prompt review_interview(const Json& job, const Json& transcript, int duration_seconds);

// The job and resume as the model should see them: no photos, no ids, long texts cut.
Json compact_job(const Json& job);
Json compact_resume(const Json& resume);

}  // namespace lumora::ai::prompts
