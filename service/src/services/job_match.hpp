#pragma once
// How well the user's newest resume fits one of their jobs, stored as an analysis with its cost.
#include <cstdint>
#include <expected>

#include "app_context.hpp"
#include "http/api_error.hpp"

namespace lumora {

// The stored analysis; 404 when the job is not the user's, 400 without a resume.
std::expected<Json, ApiError> analyze_job_match(AppContext& ctx, std::int64_t user, std::int64_t job_id);

}  // namespace lumora
