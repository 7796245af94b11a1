#pragma once
// The review of a finished interview, computed from its transcript.
#include "ai/json.hpp"

namespace lumora::ai::offline {

// {score, review: {dimensions (five), summary, highlights, improvements}}
Json reviewByRules(const Json& job, const Json& transcript, int duration_seconds);

// How a spoken run was delivered, from the transcript alone: each user entry's text and the
// `elapsed_seconds` of the run's counter when it was sent. {chars_per_minute, filler_count,
// fillers: [{word, count}], short_answers, long_answers, answers: [{index, characters, seconds,
// chars_per_minute, fillers, length}], tips}. Null when there is no spoken answer to measure.
Json measureDelivery(const Json& transcript);

}  // namespace lumora::ai::offline
