#pragma once
// Interviews of one user: the list, starting one on a job, and removal. What happens inside a
// running interview is in interview_session.hpp.
#include <cstdint>
#include <expected>
#include <string>

#include "app_context.hpp"
#include "http/api_error.hpp"

namespace lumora {

inline constexpr const char* kInterviewGone = "面试记录不存在";

Json interviews_of(AppContext& ctx, std::int64_t user);

// A new interview in progress on one of the user's jobs; 404 when the job is not the user's.
std::expected<Json, ApiError> start_interview(AppContext& ctx, std::int64_t user, std::int64_t job_id,
                                              const std::string& interview_type);

std::expected<void, ApiError> remove_interview_of(AppContext& ctx, std::int64_t user, std::int64_t interview_id);

}  // namespace lumora
