#pragma once
// A model's JSON, made into exactly what the client reads: every member the
// screens use is present with the right type, whatever the model left out.
#include "ai/ai_result.hpp"
#include "ai/json.hpp"

#include <optional>
#include <string>

#include <string_view>

namespace lumora::ai::shape {

Json jd(const Json& model, std::string_view jd_text);
Json answer_text(const Json& model);                            // {answer}
Json smart_fill(const Json& model);                             // profile keys
Json resume_report(const Json& model);                          // {score, summary, highlights, issues, suggestions}
Json sections(const Json& model, const Json& request_profile);  // {sections}
Json match(const Json& model);                                  // {score, result}
Json questions(const Json& model, int count);                   // {questions}
Json answer_analysis(const Json& model);   // {score, summary, strengths, suggestions, improved_answer}
Json interviewer_turn(const Json& model);  // {content}
Json review(const Json& model);            // {score, review}

int score_of(const Json& value);  // 0 to 100, 0 when not a number

// Why an answer does not have the shape of a report, or nothing when it has. Both
// engines' answers are checked, so a provider that answers something else fails
// with a clear message instead of leaving an empty report behind.
std::optional<std::string> resume_report_problem(const Json& answer);
std::optional<std::string> match_problem(const Json& answer);

// The answer checked, then shaped; a failed check is a BadOutput failure.
AiResult checked(AiResult answer, std::optional<std::string> (*problem)(const Json&), Json (*shape)(const Json&));

}  // namespace lumora::ai::shape
