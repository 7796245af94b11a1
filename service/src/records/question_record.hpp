#pragma once
#include <optional>
#include <string>

#include "database.hpp"
#include "records/stored_json.hpp"

namespace lumora {

// The kinds a question can be filed under, whether written by hand or generated.
inline bool is_question_category(const std::string& c) {
  return c == "predicted" || c == "frequent" || c == "professional";
}

std::optional<Json> find_question(const Database::Lease& db, std::int64_t user_id, std::int64_t question_id);
Json list_questions(const Database::Lease& db, std::int64_t user_id);

}  // namespace lumora
