#pragma once
// Job-match analysis by rules: six dimensions measured between a job record
// and a resume (skills coverage, experience years, projects, education,
// duties overlap, resume completeness).
#include "ai/json.hpp"

namespace lumora::ai::offline {

// {score, result: {dimensions, jd_coverage, competitiveness, interview_risk,
//  optimization_impact, summary, core_keywords, missing_keywords, suggestions}}
Json matchByRules(const Json& job, const Json& resume_record);

// Years of experience a job asks for (0 when it names none) and that a resume shows.
int requiredYears(const Json& job);

}  // namespace lumora::ai::offline
