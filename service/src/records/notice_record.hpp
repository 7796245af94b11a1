/*
 * Declares lookups of a user's notices as Json: one by id, or the whole list.
 */
#pragma once
#include <optional>

#include "database.hpp"
#include "records/stored_json.hpp"

namespace lumora {

std::optional<Json> find_notice(const Database::Lease& db, std::int64_t user_id, std::int64_t notice_id);
// Newest publication first.
Json list_notices(const Database::Lease& db, std::int64_t user_id);

}  // namespace lumora
