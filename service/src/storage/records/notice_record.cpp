/*
 * Stores per-user notices: each user owns a private copy that only that user lists, marks read and
 * deletes. publish_notice fans one notice out into a copy per receiving user in a single INSERT
 * ... SELECT inside a transaction.
 */
#include "storage/records/notice_record.hpp"

namespace lumora {

namespace {
constexpr const char* kColumns =
    "SELECT id, title, content, notice_type, is_read, publish_at, created_at FROM notices ";

Json notice_from_row(const Statement& row) {
  Json n;
  n["id"] = row.integer(0);
  n["title"] = row.text(1);
  n["content"] = row.text(2);
  n["notice_type"] = row.text(3);
  // is_read is stored as an integer; any non-zero value reads as true.
  n["is_read"] = row.integer(4) != 0;
  n["publish_at"] = iso_datetime(row.integer(5));
  n["create_datetime"] = iso_datetime(row.integer(6));
  return n;
}
}  // namespace

std::optional<Json> find_notice(const Database::Lease& db, std::int64_t user_id, std::int64_t notice_id) {
  auto row = db.prepare(std::string(kColumns) + "WHERE id = ? AND user_id = ?");
  row.bind_all(notice_id, user_id);
  if (!row.step()) return std::nullopt;
  return notice_from_row(row);
}

Json list_notices(const Database::Lease& db, std::int64_t user_id) {
  auto row = db.prepare(std::string(kColumns) + "WHERE user_id = ? ORDER BY publish_at DESC, id DESC");
  row.bind_all(user_id);
  Json list = Json::array();
  while (row.step()) list.push_back(notice_from_row(row));
  return list;
}

std::optional<Json> read_notice(const Database::Lease& db, std::int64_t user_id, std::int64_t notice_id) {
  // Marking a notice that is already read changes nothing visible. The read back gives nothing
  // when the notice is missing or belongs to another user.
  db.prepare("UPDATE notices SET is_read = 1 WHERE id = ? AND user_id = ?").bind_all(notice_id, user_id).run();
  return find_notice(db, user_id, notice_id);
}

bool remove_notice(const Database::Lease& db, std::int64_t user_id, std::int64_t notice_id) {
  db.prepare("DELETE FROM notices WHERE id = ? AND user_id = ?").bind_all(notice_id, user_id).run();
  return db.changes() > 0;
}

int publish_notice(const Database::Lease& db, const NoticeAudience& to, const std::string& title,
                   const std::string& content, const std::string& type, std::int64_t now) {
  Transaction tx(db);
  // One row is inserted per matching users row, unread. everyone takes precedence over user_id,
  // which takes precedence over mobile.
  auto insert = db.prepare(
      std::string("INSERT INTO notices (user_id, title, content, notice_type, is_read, publish_at, created_at) "
                  "SELECT id, ?, ?, ?, 0, ?, ? FROM users ") +
      (to.everyone  ? ""
       : to.user_id ? "WHERE id = ?"
                    : "WHERE mobile = ?"));
  insert.bind_all(title, content, type, now, now);
  // The five values above take parameters 1 to 5, so the audience filter is parameter 6.
  if (!to.everyone && to.user_id)
    insert.bind(6, *to.user_id);
  else if (!to.everyone)
    insert.bind(6, to.mobile.value_or(""));
  insert.run();
  // The number of inserted rows equals the number of receivers; it is 0 when no user matched.
  const int published = db.changes();
  tx.commit();
  return published;
}

}  // namespace lumora
