#pragma once
#include <optional>
#include <string>

#include "storage/database.hpp"
#include "storage/records/stored_json.hpp"

namespace lumora {

std::optional<Json> find_notice(const Database::Lease& db, std::int64_t user_id, std::int64_t notice_id);
// Newest publication first.
Json list_notices(const Database::Lease& db, std::int64_t user_id);
// Marks a notice read and gives it; nothing when it is gone.
std::optional<Json> read_notice(const Database::Lease& db, std::int64_t user_id, std::int64_t notice_id);
bool remove_notice(const Database::Lease& db, std::int64_t user_id, std::int64_t notice_id);

// Who receives a published notice: everyone, one user id or one mobile number.
struct NoticeAudience {
  bool everyone = false;
  std::optional<std::int64_t> user_id;
  std::optional<std::string> mobile;
};
// Publishes one copy per receiving user (each reads and deletes their own); gives the count.
int publish_notice(const Database::Lease& db, const NoticeAudience& to, const std::string& title,
                   const std::string& content, const std::string& type, std::int64_t now);

}  // namespace lumora
