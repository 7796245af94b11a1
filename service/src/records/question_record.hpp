#pragma once
#include <optional>

#include "database.hpp"
#include "records/stored_json.hpp"

namespace lumora {

std::optional<Json> find_question(const Database::Lease& db, std::int64_t user_id, std::int64_t question_id);
Json list_questions(const Database::Lease& db, std::int64_t user_id);

}  // namespace lumora
