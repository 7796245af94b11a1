#pragma once
// Rewriting of one resume text by rules: one point per line, first-person
// openings and filler words removed. It never adds facts.
#include "ai/json.hpp"

namespace lumora::ai::offline {

// {sections: [{title, content, note}]} for the sections of the request's
// `profile`; `note` says how the text was made and is never part of `content`.
Json rewrite_profile_sections(const Json& profile);

// The points alone, one "- " line each.
std::string rewrite_resume_text(std::string_view text);
std::string rewrite_note(std::string_view rewritten);

}  // namespace lumora::ai::offline
