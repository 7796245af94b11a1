#pragma once
// Resume analysis by rules: what the resume measurably holds (contact line,
// modules, experiences and their depth, numbers, action verbs) and the concrete
// gaps a reader would notice, each named with the module it sits in.
#include "ai/json.hpp"

#include <string_view>

namespace lumora::ai::offline {

// {score, summary, highlights, issues, suggestions}; the input is the online
// profile as JSON text or a plain resume text.
Json analyze_resume_by_rules(std::string_view resume_text);

}  // namespace lumora::ai::offline
