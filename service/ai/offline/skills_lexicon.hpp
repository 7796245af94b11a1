#pragma once
// Skill keywords that Chinese JDs use, for JD structuring, coverage and questions.
#include <string>
#include <string_view>
#include <vector>

namespace lumora::ai::offline {

const std::vector<std::string_view>& skills_lexicon();

// Lexicon skills found in the text, in order of first appearance, at most `limit`.
std::vector<std::string> find_skills(std::string_view text, std::size_t limit = 12);

// Whether the text shows the skill: the name itself in any case, written without its
// spaces ("SpringBoot"), or a name that implies it ("MySQL" shows SQL, "K8s" Kubernetes).
bool mentions_skill(std::string_view text, std::string_view skill);

// Two names for the same skill ("Python" and "python", "A/B测试" and "AB测试").
bool same_skill(std::string_view a, std::string_view b);

}  // namespace lumora::ai::offline
