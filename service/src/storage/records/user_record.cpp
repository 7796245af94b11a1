/*
 * Reads and changes rows of users: profile lookup as Json, the token_generation counter that
 * end_user_sessions increments, lookup-or-create by mobile number, partial profile updates and
 * removal. remove_user also clears the number's sms_codes row and hands back resume file names for
 * the caller to delete.
 */
#include "storage/records/user_record.hpp"

namespace lumora {

std::optional<Json> find_user(const Database::Lease& db, std::int64_t user_id) {
  auto row = db.prepare("SELECT id, mobile, nickname, gender, email, province, city FROM users WHERE id = ?");
  row.bind_all(user_id);
  if (!row.step()) return std::nullopt;
  Json user;
  user["id"] = row.integer(0);
  user["mobile"] = row.text(1);
  user["nickname"] = row.text(2);
  user["gender"] = row.integer(3);
  user["email"] = row.text(4);
  user["province"] = row.text(5);
  user["city"] = row.text(6);
  return user;
}

bool user_exists(const Database::Lease& db, std::int64_t user_id) {
  auto stmt = db.prepare("SELECT 1 FROM users WHERE id = ?");
  stmt.bind_all(user_id);
  return stmt.step();
}

std::optional<std::int64_t> user_token_generation(const Database::Lease& db, std::int64_t user_id) {
  auto stmt = db.prepare("SELECT token_generation FROM users WHERE id = ?");
  stmt.bind_all(user_id);
  if (!stmt.step()) return std::nullopt;
  return stmt.integer(0);
}

std::int64_t end_user_sessions(const Database::Lease& db, std::int64_t user_id) {
  auto stmt =
      db.prepare("UPDATE users SET token_generation = token_generation + 1 WHERE id = ? RETURNING token_generation");
  stmt.bind_all(user_id);
  // RETURNING gives the incremented value; when no row has this id nothing is updated and 0 is
  // returned.
  return stmt.step() ? stmt.integer(0) : 0;
}

std::int64_t user_for_mobile(const Database::Lease& db, const std::string& mobile, std::int64_t now) {
  // DO NOTHING keeps an existing user's row and created_at; the SELECT then finds the id either
  // way, giving 0 only if no row is found.
  db.prepare("INSERT INTO users (mobile, created_at) VALUES (?, ?) ON CONFLICT(mobile) DO NOTHING")
      .bind_all(mobile, now)
      .run();
  auto user = db.prepare("SELECT id FROM users WHERE mobile = ?");
  user.bind_all(mobile);
  return user.step() ? user.integer(0) : 0;
}

std::optional<Json> update_user_profile(const Database::Lease& db, std::int64_t user_id, const ProfileChanges& c) {
  // Each unset member binds NULL, and COALESCE then keeps the column's current value.
  db.prepare(
        "UPDATE users SET nickname = COALESCE(?, nickname), gender = COALESCE(?, gender), "
        "email = COALESCE(?, email), province = COALESCE(?, province), city = COALESCE(?, city) WHERE id = ?")
      .bind_all(c.nickname, c.gender, c.email, c.province, c.city, user_id)
      .run();
  // Reads the row back so the result shows every member; nullopt when the id matches no user.
  return find_user(db, user_id);
}

std::vector<std::string> remove_user(const Database::Lease& db, std::int64_t user_id) {
  std::vector<std::string> files;
  Transaction tx(db);
  // Read before the delete, since the sms_codes row is keyed by the number, not the user id.
  std::string mobile;
  {
    auto row = db.prepare("SELECT mobile FROM users WHERE id = ?");
    row.bind_all(user_id);
    if (row.step()) mobile = row.text(0);
  }
  {
    // Gathered before the user row is deleted, while these resume rows can still be read.
    auto row = db.prepare("SELECT stored_name FROM resumes WHERE user_id = ? AND stored_name IS NOT NULL");
    row.bind_all(user_id);
    while (row.step()) files.push_back(row.text(0));
  }
  db.prepare("DELETE FROM users WHERE id = ?").bind_all(user_id).run();
  db.prepare("DELETE FROM sms_codes WHERE mobile = ?").bind_all(mobile).run();
  // Both deletes and the reads above run inside the one transaction, which becomes durable only
  // here.
  tx.commit();
  return files;
}

}  // namespace lumora
