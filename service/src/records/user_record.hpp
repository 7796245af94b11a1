#pragma once
#include <optional>

#include "database.hpp"
#include "records/stored_json.hpp"

namespace lumora {

// id, mobile, nickname, gender, email, province, city — the members the profile reads.
std::optional<Json> find_user(const Database::Lease& db, std::int64_t user_id);

}  // namespace lumora
