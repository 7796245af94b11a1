#pragma once
// New questions for one of the user's jobs, written by the engine and filed in the bank with the
// tokens they cost.
#include <cstdint>
#include <expected>
#include <string>

#include "app_context.hpp"
#include "http/api_error.hpp"

namespace lumora {

struct QuestionsWanted {
  std::int64_t job_id = 0;
  std::string category = "predicted";
  int count = 8;
};

// The stored questions in the engine's order; 404 when the job is not the user's, 409 when the
// job has no new question of that kind left.
std::expected<Json, ApiError> generate_questions(AppContext& ctx, std::int64_t user, const QuestionsWanted& wanted);

}  // namespace lumora
