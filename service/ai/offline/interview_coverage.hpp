#pragma once
// Which of a job's points (its skills, then its duties) a candidate's answers have touched,
// measured with the job-match keywords and skill matching. The interviewer asks about the
// gaps, the provider prompt names them and the review lists what stayed open.
#include "ai/json.hpp"

#include <string>
#include <vector>

namespace lumora::ai::offline {

struct JobPoint {
    std::string name;   // the skill, or the duty line shortened for a question
    bool duty = false;
};

// Skills first (at most six), then duties (at most four), in the job's order.
std::vector<JobPoint> jobPoints(const Json& job);

// Whether the candidate's answers (all user entries joined) speak to the point.
bool answersCover(const JobPoint& point, const std::string& answers);

// The user entries of a transcript joined into one text.
std::string candidateAnswers(const Json& transcript);

// Names of the points the answers have not touched, in point order.
std::vector<std::string> uncoveredPoints(const Json& job, const Json& transcript);

}  // namespace lumora::ai::offline
