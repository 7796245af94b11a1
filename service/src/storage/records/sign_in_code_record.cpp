/*
 * Keeps one sign-in code per mobile number in sms_codes and a separate log of wrong entries in
 * sign_in_failures. store_sign_in_code upserts the number's row, find_sign_in_code reads it back,
 * and mark_sign_in_code_used and note_sign_in_failure change that row in place. The failure log is
 * keyed only by number and time, so it goes on counting across new codes.
 */
#include "storage/records/sign_in_code_record.hpp"

namespace lumora {

std::optional<StoredCode> find_sign_in_code(const Database::Lease& db, std::string_view mobile) {
  auto row = db.prepare("SELECT code_hash, sent_at, expires_at, failed_attempts, used FROM sms_codes WHERE mobile = ?");
  row.bind_all(mobile);
  // No row means no code was ever stored for this number.
  if (!row.step()) return std::nullopt;
  // used is stored as an integer; any nonzero value reads as true.
  return StoredCode{row.text(0), row.integer(1), row.integer(2), row.integer(3), row.integer(4) != 0};
}

void store_sign_in_code(const Database::Lease& db, std::string_view mobile, const std::string& code_hash,
                        std::int64_t sent_at, std::int64_t expires_at) {
  // A second code for the same number overwrites its row, which also resets failed_attempts and
  // used to 0.
  db.prepare(
        "INSERT INTO sms_codes (mobile, code_hash, sent_at, expires_at, failed_attempts, used) "
        "VALUES (?, ?, ?, ?, 0, 0) ON CONFLICT(mobile) DO UPDATE SET code_hash = excluded.code_hash, "
        "sent_at = excluded.sent_at, expires_at = excluded.expires_at, failed_attempts = 0, used = 0")
      .bind_all(mobile, code_hash, sent_at, expires_at)
      .run();
}

std::int64_t sign_in_codes_sent_since(const Database::Lease& db, std::int64_t since) {
  auto row = db.prepare("SELECT COUNT(*) FROM sms_codes WHERE sent_at >= ?");
  row.bind_all(since);
  // COUNT(*) always yields one row, so the step result is not checked.
  row.step();
  return row.integer(0);
}

void mark_sign_in_code_used(const Database::Lease& db, std::string_view mobile) {
  db.prepare("UPDATE sms_codes SET used = 1 WHERE mobile = ?").bind_all(mobile).run();
}

void note_sign_in_failure(const Database::Lease& db, std::string_view mobile, std::int64_t now) {
  db.prepare("UPDATE sms_codes SET failed_attempts = failed_attempts + 1 WHERE mobile = ?").bind_all(mobile).run();
  db.prepare("INSERT INTO sign_in_failures (mobile, failed_at) VALUES (?, ?)").bind_all(mobile, now).run();
  // Prunes the entries of every number older than 86400 s before now; with now = 100000, rows with
  // failed_at below 13600 go.
  db.prepare("DELETE FROM sign_in_failures WHERE failed_at < ?").bind_all(now - 86400).run();
}

FailureWindow sign_in_failures_since(const Database::Lease& db, std::string_view mobile, std::int64_t since) {
  auto row = db.prepare(
      "SELECT COUNT(*), COALESCE(MIN(failed_at), 0) FROM sign_in_failures WHERE mobile = ? AND failed_at >= ?");
  row.bind_all(mobile, since);
  // COALESCE makes oldest 0 when no failure matches.
  if (!row.step()) return {};
  return {row.integer(0), row.integer(1)};
}

std::int64_t all_sign_in_failures_since(const Database::Lease& db, std::int64_t since) {
  auto row = db.prepare("SELECT COUNT(*) FROM sign_in_failures WHERE failed_at >= ?");
  row.bind_all(since);
  return row.step() ? row.integer(0) : 0;
}

}  // namespace lumora
