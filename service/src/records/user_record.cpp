/*
 * Reads one user's profile fields by id into Json, or nothing when no row has that id.
 */
#include "records/user_record.hpp"

namespace lumora {

std::optional<Json> find_user(const Database::Lease& db, std::int64_t user_id) {
  auto row = db.prepare("SELECT id, mobile, nickname, gender, email, province, city FROM users WHERE id = ?");
  row.bind_all(user_id);
  if (!row.step()) return std::nullopt;
  Json user;
  user["id"] = row.integer(0);
  user["mobile"] = row.text(1);
  user["nickname"] = row.text(2);
  // gender is returned as a number, not text.
  user["gender"] = row.integer(3);
  user["email"] = row.text(4);
  user["province"] = row.text(5);
  user["city"] = row.text(6);
  return user;
}

}  // namespace lumora
