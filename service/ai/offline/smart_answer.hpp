#pragma once
// The smart answer chat by rules: recognises the kind of question and answers
// from the job and the resume's own facts.
#include "ai/json.hpp"

#include <string_view>

namespace lumora::ai::offline {

// {answer}
Json smart_answer_by_rules(const Json& job, const Json& resume_record, std::string_view question, const Json& history);

}  // namespace lumora::ai::offline
