#pragma once
// A model answer draft for one question of the bank, built from the job and the
// resume's own experiences; gaps stay as placeholders instead of made-up facts.
#include "ai/json.hpp"

namespace lumora::ai::offline {

// {answer}
Json model_answer(const Json& question, const Json& job, const Json& resume_record);

}  // namespace lumora::ai::offline
