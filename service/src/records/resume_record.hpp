#pragma once
#include <optional>

#include "database.hpp"
#include "records/stored_json.hpp"

namespace lumora {

std::optional<Json> find_resume(const Database::Lease& db, std::int64_t user_id, std::int64_t resume_id);
// The user's current resume (the newest), if any.
std::optional<Json> latest_resume(const Database::Lease& db, std::int64_t user_id);
// Newest first; only the latest is normally kept.
Json list_resumes(const Database::Lease& db, std::int64_t user_id);

}  // namespace lumora
