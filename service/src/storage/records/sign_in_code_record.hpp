#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "storage/database.hpp"

namespace lumora {

struct StoredCode {
  std::string code_hash;
  std::int64_t sent_at = 0;
  std::int64_t expires_at = 0;
  std::int64_t failed_attempts = 0;
  bool used = false;
};

// The current code of a number, if one was sent.
std::optional<StoredCode> find_sign_in_code(const Database::Lease& db, std::string_view mobile);
// Replaces the number's code with a fresh one (no failures, unused).
void store_sign_in_code(const Database::Lease& db, std::string_view mobile, const std::string& code_hash,
                        std::int64_t sent_at, std::int64_t expires_at);
// Codes sent to any number since `since` (one row per number: its latest code).
std::int64_t sign_in_codes_sent_since(const Database::Lease& db, std::int64_t since);
void mark_sign_in_code_used(const Database::Lease& db, std::string_view mobile);

// A wrong code: counted on the code and in the number's failure log, which outlives new codes
// and removed accounts. Entries older than a day are dropped on the way.
void note_sign_in_failure(const Database::Lease& db, std::string_view mobile, std::int64_t now);

struct FailureWindow {
  std::int64_t count = 0;
  std::int64_t oldest = 0;  // time of the oldest failure counted (0 when none)
};
// Failures of one number since a time, and of every number since a time.
FailureWindow sign_in_failures_since(const Database::Lease& db, std::string_view mobile, std::int64_t since);
std::int64_t all_sign_in_failures_since(const Database::Lease& db, std::int64_t since);

}  // namespace lumora
