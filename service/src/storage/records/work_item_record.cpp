/*
 * Implements a database-backed work queue with at most one row per kind and subject_id. queue_work
 * adds or renews a row, take_work leases the oldest free row by setting lease_until, and
 * extend_work, release_work and finish_work act on that row only while its ticket still matches
 * the one take_work returned.
 */
#include "storage/records/work_item_record.hpp"

#include "storage/records/stored_json.hpp"

namespace lumora {

void queue_work(const Database::Lease& db, const std::string& kind, std::int64_t subject_id, std::int64_t user_id,
                const Json& detail, std::int64_t now, bool again) {
  const std::string on_conflict =
      again ? "DO UPDATE SET detail = excluded.detail, lease_until = 0, ticket = work_items.ticket + 1" : "DO NOTHING";
  db.prepare(
        "INSERT INTO work_items (kind, subject_id, user_id, detail, created_at) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (kind, subject_id) " +
        on_conflict)
      .bind_all(kind, subject_id, user_id, detail.dump(), now)
      .run();
}

std::optional<WorkItem> take_work(const Database::Lease& db, const std::string& kind, std::int64_t now,
                                  std::int64_t lease_until) {
  // SQLite runs one writer at a time, so the one statement is enough there; PostgreSQL's
  // instances skip the rows another one is taking rather than wait for it.
  const std::string lock = db.dialect() == SqlDialect::postgres ? " FOR UPDATE SKIP LOCKED" : "";
  auto row = db.prepare(
      "UPDATE work_items SET lease_until = ? WHERE id = (SELECT id FROM work_items WHERE kind = ? AND lease_until <= ? "
      "ORDER BY id LIMIT 1" +
      lock + ") RETURNING id, subject_id, user_id, detail, ticket");
  // A row is free when lease_until <= now: with now = 1000, a row leased until 900 can be taken
  // again.
  row.bind_all(lease_until, kind, now);
  if (!row.step()) return std::nullopt;
  WorkItem item{row.integer(0), kind, row.integer(1), row.integer(2), stored_json(row.text(3), Json::object()),
                row.integer(4)};
  // Steps the statement to its end so the update completes before the item is returned.
  row.run();
  return item;
}

void extend_work(const Database::Lease& db, const WorkItem& item, std::int64_t lease_until) {
  db.prepare("UPDATE work_items SET lease_until = ? WHERE id = ? AND ticket = ?")
      .bind_all(lease_until, item.id, item.ticket)
      .run();
}

void release_work(const Database::Lease& db, const WorkItem& item) {
  db.prepare("UPDATE work_items SET lease_until = 0 WHERE id = ? AND ticket = ?").bind_all(item.id, item.ticket).run();
}

void finish_work(const Database::Lease& db, const WorkItem& item) {
  db.prepare("DELETE FROM work_items WHERE id = ? AND ticket = ?").bind_all(item.id, item.ticket).run();
}

}  // namespace lumora
