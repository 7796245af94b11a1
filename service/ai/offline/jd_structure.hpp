#pragma once
// JD structuring by section headings, labelled lines and the skills lexicon.
#include "ai/json.hpp"

#include <string_view>

namespace lumora::ai::offline {

// {title, company, salary, experience, education, jd_text, description,
//  ai_description, responsibilities, requirements, skills}
Json structure_jd(std::string_view jd_text);

}  // namespace lumora::ai::offline
