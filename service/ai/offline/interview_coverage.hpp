#pragma once
// Which of a job's points (its skills, then its duties) and which of the resume's experiences a
// candidate's real answers have spoken to, with the skills' aliases ("A/B 实验" = "AB测试" =
// "实验设计"). Questions back to the interviewer, refusals and closing talk cover nothing, nor
// does a skill named only to say it was never used. The interviewer asks about the gaps, the
// provider prompt names them and the review lists what stayed open: all through this one reader.
#include "ai/json.hpp"
#include "ai/offline/resume_reading.hpp"

#include <string>
#include <vector>

namespace lumora::ai::offline {

struct JobPoint {
  std::string name;  // the skill, or the duty line cut at a clause boundary
  bool duty = false;
};

// Skills first (at most six), then duties (at most four), in the job's order.
std::vector<JobPoint> job_points(const Json& job);

// Whether the answers speak to the point.
bool answers_cover(const JobPoint& point, const std::string& answers);

// Whether the answers tell about the experience: its name, or most of its name's words.
bool answers_tell_of(const Experience& experience, const std::string& answers);

// The candidate's real answers of a transcript joined into one text.
std::string candidate_answers(const Json& transcript);

// Names of the points the answers have not touched, in point order.
std::vector<std::string> uncovered_points(const Json& job, const Json& transcript);

}  // namespace lumora::ai::offline
