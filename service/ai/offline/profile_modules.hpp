#pragma once
// The online resume's eight modules as the rules see them: which are switched
// on, which hold nothing a reader could use, and the completeness the editor shows.
#include "ai/json.hpp"

#include <string>
#include <vector>

namespace lumora::ai::offline {

struct ProfileModule {
  std::string key;    // basic, target, education, work, internship, projects, honors, summary
  std::string title;  // 基础信息 ...
};

const std::vector<ProfileModule>& profile_modules();

// Modules switched on (absent from `module_settings` or not exactly false) that hold no
// usable content; entries carrying only an identifier or dates count as empty.
std::vector<ProfileModule> empty_modules(const Json& profile);

// The editor's completeness percentage over the profile's own keys (0 to 100).
int profile_completeness(const Json& profile);

// Whether a stored profile holds anything a person wrote (keys of module state aside).
bool profile_has_content(const Json& profile);

}  // namespace lumora::ai::offline
