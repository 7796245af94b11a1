#pragma once
// Analysis of a practised answer against its question and job.
#include "ai/json.hpp"

#include <string_view>

namespace lumora::ai::offline {

// {score, summary, strengths, suggestions, improved_answer}
Json analyzeAnswerByRules(const Json& question, const Json& job, std::string_view answer);

// Keywords an answer is checked against: the job's skills and the question's own.
std::vector<std::string> answerKeywords(const Json& question, const Json& job);

}  // namespace lumora::ai::offline
