#pragma once
// Skill keywords that Chinese JDs use, for JD structuring, coverage and questions.
#include <string>
#include <string_view>
#include <vector>

namespace lumora::ai::offline {

const std::vector<std::string_view>& skillsLexicon();

// Lexicon skills found in the text, in order of first appearance, at most `limit`.
std::vector<std::string> findSkills(std::string_view text, std::size_t limit = 12);

}  // namespace lumora::ai::offline
