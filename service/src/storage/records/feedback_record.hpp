#pragma once
#include <string>

#include "storage/database.hpp"
#include "storage/records/stored_json.hpp"

namespace lumora {

// Stores a user's feedback and gives it back as the client shows it.
Json create_feedback(const Database::Lease& db, std::int64_t user_id, const std::string& category,
                     const std::string& content, std::int64_t now);
// Every feedback with the sender's number, newest first (for the operators).
Json list_all_feedbacks(const Database::Lease& db);

}  // namespace lumora
