#pragma once
// Job-match analysis by rules: the job's keywords searched in the resume (case,
// spelling variants and implying tools count), and six dimensions measured between
// the job and the resume (skills, experience years, projects, education, duties,
// completeness). Only what the resume says counts; nothing is assumed.
#include "ai/json.hpp"

#include <string>
#include <vector>

namespace lumora::ai::offline {

// {score, result: {dimensions, jd_coverage, competitiveness, interview_risk,
//  optimization_impact, summary, core_keywords, missing_keywords, suggestions}}
Json match_by_rules(const Json& job, const Json& resume_record);

// The keywords a job is measured by: its listed skills, then the skills its
// requirements name; the whole JD only when both say nothing.
std::vector<std::string> job_keywords(const Json& job);

// Years of experience a job asks for (0 when it names none).
int required_years(const Json& job);

}  // namespace lumora::ai::offline
