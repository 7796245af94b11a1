#pragma once
// The review of a finished interview, computed from its transcript.
#include "ai/json.hpp"

namespace lumora::ai::offline {

// {score, review: {dimensions (five), summary, highlights, improvements}}
Json reviewByRules(const Json& job, const Json& transcript, int duration_seconds);

}  // namespace lumora::ai::offline
