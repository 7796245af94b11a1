#pragma once
#include <optional>

#include "database.hpp"
#include "records/stored_json.hpp"

namespace lumora {

// A job of the user, or nothing when it does not exist or belongs to someone else.
std::optional<Json> find_job(const Database::Lease& db, std::int64_t user_id, std::int64_t job_id);
// The user's jobs, newest first.
Json list_jobs(const Database::Lease& db, std::int64_t user_id);

}  // namespace lumora
