/*
 * Caps how many AI calls a user has running by keeping one leased row per call in ai_calls.
 * start_ai_call deletes the user's expired leases, counts the rest and inserts only when under the
 * cap, all inside one transaction opened with the user id. end_ai_call deletes the row.
 */
#include "storage/records/ai_call_record.hpp"

namespace lumora {

std::optional<std::int64_t> start_ai_call(const Database::Lease& db, std::int64_t user_id, int per_user,
                                          std::int64_t now, std::int64_t lease_until) {
  Transaction tx(db, user_id);
  db.prepare("DELETE FROM ai_calls WHERE user_id = ? AND lease_until <= ?").bind_all(user_id, now).run();
  auto count = db.prepare("SELECT COUNT(*) FROM ai_calls WHERE user_id = ?");
  count.bind_all(user_id);
  // Example: with per_user 2, two unexpired rows give nothing, and one row lets a new call start.
  if (count.step() && count.integer(0) >= per_user) return std::nullopt;
  auto row = db.prepare("INSERT INTO ai_calls (user_id, lease_until) VALUES (?, ?) RETURNING id");
  row.bind_all(user_id, lease_until);
  if (!row.step()) return std::nullopt;
  const auto id = row.integer(0);
  row.run();
  tx.commit();
  return id;
}

void end_ai_call(const Database::Lease& db, std::int64_t call_id) {
  db.prepare("DELETE FROM ai_calls WHERE id = ?").bind_all(call_id).run();
}

}  // namespace lumora
