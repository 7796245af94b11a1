#pragma once
// Rewriting of one resume text by rules: one point per line, first-person
// openings and filler words removed. It never adds facts.
#include "ai/json.hpp"

namespace lumora::ai::offline {

// {sections: [{title, content}]} for the sections of the request's `profile`.
Json rewriteProfileSections(const Json& profile);

std::string rewriteResumeText(std::string_view text);

}  // namespace lumora::ai::offline
