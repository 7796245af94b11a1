#pragma once
// Analysis of a practised answer against its question, its job and, when there
// is one, the candidate's resume (to point at a real experience to use, never to
// add facts the candidate did not write).
#include "ai/json.hpp"
#include "ai/offline/resume_reading.hpp"

#include <string_view>

namespace lumora::ai::offline {

// {score, summary, strengths, suggestions, improved_answer}
Json analyze_answer_by_rules(const Json& question, const Json& job, std::string_view answer,
                             const Json& resume_record = Json());

// The candidate's own clauses under the STAR part each serves (as the score counts them); a part
// the answer lacks becomes a bracketed prompt, or points at the resume experience the answer
// tells of (`told`) or could use (`suggested`). Nothing is added that nobody wrote. Markdown.
std::string star_outline(std::string_view answer, const Experience* told = nullptr,
                         const Experience* suggested = nullptr);

// Keywords an answer is checked against: the job's skills and the question's own.
std::vector<std::string> answer_keywords(const Json& question, const Json& job);

}  // namespace lumora::ai::offline
