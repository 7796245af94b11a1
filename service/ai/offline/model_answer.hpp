#pragma once
// A model answer outline in STAR form built from the question, the job and the
// resume's own experiences; gaps stay as placeholders instead of made-up facts.
#include "ai/json.hpp"

namespace lumora::ai::offline {

// {answer}
Json modelAnswer(const Json& question, const Json& job, const Json& resume_record);

}  // namespace lumora::ai::offline
