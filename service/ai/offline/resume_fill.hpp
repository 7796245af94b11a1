#pragma once
// Smart fill by rules: reads a resume's plain text into the online resume
// profile's keys. Only what the text holds is filled; nothing is made up.
#include "ai/json.hpp"

#include <string_view>

namespace lumora::ai::offline {

// {name, mobile, email, gender, birthdate, work_years, target_title,
//  intended_city, expected_salary, available_date, education, work,
//  internship, projects, honors, summary}; entries use the profile's entry
// fields (name, secondary, role, start_date, end_date, content).
Json fill_profile_from_text(std::string_view resume_text);

}  // namespace lumora::ai::offline
