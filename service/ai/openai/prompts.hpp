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

Prompt recognizeJd(std::string_view jd_text);
Prompt smartAnswer(const Json& job, const Json& resume, std::string_view question);
Prompt smartFill(std::string_view resume_text);
Prompt analyzeResume(std::string_view resume_text);
Prompt optimizeProfile(const Json& profile);
Prompt matchJob(const Json& job, const Json& resume);
Prompt generateQuestions(const QuestionRequest& request);
Prompt answerQuestion(const Json& question, const Json& job, const Json& resume);
Prompt analyzeAnswer(const Json& question, const Json& job, const Json& resume, std::string_view answer);
Prompt interviewer(const InterviewTurnInput& input);
Prompt reviewInterview(const Json& job, const Json& transcript, int duration_seconds);

// The job and resume as the model should see them: no photos, no ids, long texts cut.
Json compactJob(const Json& job);
Json compactResume(const Json& resume);

}  // namespace lumora::ai::prompts
