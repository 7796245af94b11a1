#pragma once
// Resume analysis scored from what the resume measurably holds: contact data,
// education, experiences and their depth, numbers and action verbs.
#include "ai/json.hpp"

#include <string_view>

namespace lumora::ai::offline {

// {score, summary, highlights, issues, suggestions}
Json analyzeResumeByRules(std::string_view resume_text);

}  // namespace lumora::ai::offline
