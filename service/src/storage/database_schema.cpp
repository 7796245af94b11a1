#include "storage/database_schema.hpp"

#include "storage/postgres_schema.hpp"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

namespace {

// Append new steps at the end; never edit a step that has shipped.
constexpr std::array<const char*, 5> kMigrations = {
    R"sql(
CREATE TABLE users (
  -- AUTOINCREMENT: a removed account's id is never given to someone else, so its old
  -- tokens can never start working for a new user.
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  mobile TEXT NOT NULL UNIQUE,
  nickname TEXT NOT NULL DEFAULT '',
  gender INTEGER NOT NULL DEFAULT 0,
  email TEXT NOT NULL DEFAULT '',
  province TEXT NOT NULL DEFAULT '',
  city TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL
);
CREATE TABLE sms_codes (
  mobile TEXT PRIMARY KEY,
  code_hash TEXT NOT NULL,
  sent_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  failed_attempts INTEGER NOT NULL DEFAULT 0,
  used INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE jobs (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  company TEXT NOT NULL DEFAULT '',
  salary TEXT NOT NULL DEFAULT '',
  experience TEXT NOT NULL DEFAULT '',
  education TEXT NOT NULL DEFAULT '',
  jd_text TEXT NOT NULL,
  ai_description TEXT NOT NULL DEFAULT '',
  responsibilities TEXT NOT NULL DEFAULT '[]',
  requirements TEXT NOT NULL DEFAULT '[]',
  skills TEXT NOT NULL DEFAULT '[]',
  source TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX jobs_by_user ON jobs(user_id, created_at DESC, id DESC);
CREATE TABLE resumes (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL DEFAULT '',
  file_type TEXT NOT NULL DEFAULT '',
  stored_name TEXT,
  status TEXT NOT NULL DEFAULT '',
  parsed_text TEXT NOT NULL DEFAULT '',
  parsed_data TEXT NOT NULL DEFAULT '{}',
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX resumes_by_user ON resumes(user_id, created_at DESC, id DESC);
CREATE TABLE questions (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  job_id INTEGER REFERENCES jobs(id) ON DELETE SET NULL,
  category TEXT NOT NULL,
  importance INTEGER NOT NULL DEFAULT 1,
  content TEXT NOT NULL,
  answer_guide TEXT NOT NULL DEFAULT '',
  source TEXT NOT NULL DEFAULT 'manual',
  is_favorite INTEGER NOT NULL DEFAULT 0,
  practice_count INTEGER NOT NULL DEFAULT 0,
  user_answer TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX questions_by_user ON questions(user_id, created_at DESC, id DESC);
CREATE TABLE interviews (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  job_id INTEGER REFERENCES jobs(id) ON DELETE SET NULL,
  interview_type TEXT NOT NULL,
  job_title TEXT NOT NULL DEFAULT '',
  job_company TEXT NOT NULL DEFAULT '',
  status TEXT NOT NULL DEFAULT 'in_progress',
  score REAL,
  transcript TEXT NOT NULL DEFAULT '[]',
  review TEXT,
  duration_seconds INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  finished_at INTEGER
);
CREATE INDEX interviews_by_user ON interviews(user_id, created_at DESC, id DESC);
CREATE TABLE analyses (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  job_id INTEGER REFERENCES jobs(id) ON DELETE SET NULL,
  analysis_type TEXT NOT NULL,
  score REAL,
  job_title TEXT NOT NULL DEFAULT '',
  job_company TEXT NOT NULL DEFAULT '',
  result TEXT NOT NULL DEFAULT '{}',
  created_at INTEGER NOT NULL
);
CREATE INDEX analyses_by_user ON analyses(user_id, created_at DESC, id DESC);
CREATE TABLE notices (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  content TEXT NOT NULL,
  notice_type TEXT NOT NULL DEFAULT '',
  is_read INTEGER NOT NULL DEFAULT 0,
  publish_at INTEGER NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE INDEX notices_by_user ON notices(user_id, publish_at DESC, id DESC);
CREATE TABLE feedbacks (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  category TEXT NOT NULL,
  content TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE resume_optimizations (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  service_type TEXT NOT NULL,
  work_experience TEXT NOT NULL,
  contact_mobile TEXT NOT NULL,
  contact_wechat TEXT NOT NULL,
  requirement TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE ai_usage (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  source TEXT NOT NULL,
  tokens INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE INDEX ai_usage_by_user ON ai_usage(user_id, created_at);
)sql",
    // Wrong sign-in codes per number, kept apart from the codes so a new code does not reset them.
    R"sql(
CREATE TABLE sign_in_failures (
  id INTEGER PRIMARY KEY,
  mobile TEXT NOT NULL,
  failed_at INTEGER NOT NULL
);
CREATE INDEX sign_in_failures_by_mobile ON sign_in_failures(mobile, failed_at);
CREATE INDEX sign_in_failures_by_time ON sign_in_failures(failed_at);
)sql",
    // Ids of user-owned records are never given out twice: a background result addressed to a
    // removed record must not land in someone else's newer one. Each table is rebuilt with
    // AUTOINCREMENT, keeping its rows and ids (see rebuild_with_autoincrement).
    "REBUILD jobs resumes questions interviews analyses notices feedbacks resume_optimizations ai_usage",
    // Signing out ends every token issued before it: tokens carry the count they were issued under.
    "ALTER TABLE users ADD COLUMN token_generation INTEGER NOT NULL DEFAULT 0;"
    // All codes sent in the last hour are counted at every send.
    "CREATE INDEX sms_codes_by_time ON sms_codes(sent_at);",
    // Several instances of the service share one database (see postgres_schema.cpp, which mirrors
    // this step): background work is a queue any instance takes from, AI calls in flight are
    // counted in the database, and a version per user tells every instance its jobs list changed.
    R"sql(
CREATE TABLE work_items (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  kind TEXT NOT NULL,
  subject_id INTEGER NOT NULL,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  detail TEXT NOT NULL DEFAULT '{}',
  ticket INTEGER NOT NULL DEFAULT 0,
  lease_until INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  UNIQUE (kind, subject_id)
);
CREATE INDEX work_items_by_kind ON work_items(kind, lease_until, id);
CREATE TABLE ai_calls (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  lease_until INTEGER NOT NULL
);
CREATE INDEX ai_calls_by_user ON ai_calls(user_id, lease_until);
ALTER TABLE users ADD COLUMN jobs_version INTEGER NOT NULL DEFAULT 0;
)sql",
};

std::vector<std::string> words_after(std::string_view text, std::string_view head) {
  std::vector<std::string> words;
  std::string_view rest = text.substr(head.size());
  while (!rest.empty()) {
    const auto start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const auto end = rest.find(' ');
    words.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  }
  return words;
}

// The table as it was created, with its primary key made AUTOINCREMENT and the rows copied under
// the same ids; its indexes are created again. Foreign keys are off meanwhile (see migrate_schema).
void rebuild_with_autoincrement(const Database::Lease& db, const std::string& table) {
  std::string create;
  std::vector<std::string> indexes;
  {
    auto row = db.prepare("SELECT type, sql FROM sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL");
    row.bind_all(table);
    while (row.step()) {
      if (row.text(0) == "table")
        create = row.text(1);
      else
        indexes.push_back(row.text(1));
    }
  }
  constexpr std::string_view key = "id INTEGER PRIMARY KEY,";
  const auto at = create.find(key);
  if (create.empty() || at == std::string::npos) throw std::runtime_error("数据库结构无法升级：" + table);
  create.replace(at, key.size(), "id INTEGER PRIMARY KEY AUTOINCREMENT,");
  const std::string fresh = table + "_rebuilt";
  const auto name_at = create.find(table);
  create.replace(name_at, table.size(), fresh);
  db.exec(create);
  db.exec("INSERT INTO " + fresh + " SELECT * FROM " + table);
  db.exec("DROP TABLE " + table);
  db.exec("ALTER TABLE " + fresh + " RENAME TO " + table);
  for (const auto& index : indexes) db.exec(index);
}

void apply_step(const Database::Lease& db, std::string_view step) {
  constexpr std::string_view rebuild = "REBUILD";
  if (step.substr(0, rebuild.size()) != rebuild) {
    db.exec(std::string(step));
    return;
  }
  for (const auto& table : words_after(step, rebuild)) rebuild_with_autoincrement(db, table);
}

}  // namespace

void migrate_schema(const Database::Lease& db) {
  if (db.dialect() == SqlDialect::postgres) {
    migrate_postgres_schema(db);
    return;
  }
  std::size_t applied = 0;
  {
    auto version = db.prepare("PRAGMA user_version");
    if (version.step()) applied = static_cast<std::size_t>(version.integer(0));
  }
  if (applied >= kMigrations.size()) return;
  // Rebuilding a table drops the old one, which with foreign keys on would clear or cascade
  // into the rows that point at it. The switch only takes effect outside a transaction.
  db.exec("PRAGMA foreign_keys=OFF");
  for (std::size_t step = applied; step < kMigrations.size(); ++step) {
    Transaction tx(db);
    apply_step(db, kMigrations[step]);
    if (db.prepare("PRAGMA foreign_key_check").step()) throw std::runtime_error("数据库升级后外键不一致");
    db.exec("PRAGMA user_version = " + std::to_string(step + 1));
    tx.commit();
  }
  db.exec("PRAGMA foreign_keys=ON");
}

}  // namespace lumora
