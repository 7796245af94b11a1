#pragma once
#include <optional>

#include "database.hpp"
#include "records/stored_json.hpp"

namespace lumora {

// Interview status values: created → finished (review being written) → completed.
inline constexpr const char* kInterviewInProgress = "in_progress";
inline constexpr const char* kInterviewReviewing = "reviewing";
inline constexpr const char* kInterviewCompleted = "completed";

std::optional<Json> find_interview(const Database::Lease& db, std::int64_t user_id, std::int64_t interview_id);
Json list_interviews(const Database::Lease& db, std::int64_t user_id);

}  // namespace lumora
