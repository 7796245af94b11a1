#pragma once
#include <cstdint>
#include <optional>

#include "storage/database.hpp"

namespace lumora {

// Records an AI call of the user as running until `lease_until`, unless `per_user` of theirs are
// already running (on any instance of the service); gives the call's id. A call whose instance
// was killed stops counting when its lease runs out.
std::optional<std::int64_t> start_ai_call(const Database::Lease& db, std::int64_t user_id, int per_user,
                                          std::int64_t now, std::int64_t lease_until);
void end_ai_call(const Database::Lease& db, std::int64_t call_id);

}  // namespace lumora
