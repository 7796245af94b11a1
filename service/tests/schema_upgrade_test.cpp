// A database written by an earlier version opens with its rows, ids and links intact.
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "storage/database.hpp"

namespace lumora {
namespace {

// ASSERT_EQ only returns from this helper on failure; the SQLite error text and the statement are
// printed.
void run(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << "\n" << sql;
}

// Gives the first column of the first row as text, or an empty string when there is no row or the
// value is NULL.
std::string one_text(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
  std::string text;
  if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
    text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  sqlite3_finalize(stmt);
  return text;
}

// The schema as the second version left it: today's tables without AUTOINCREMENT on the user
// records, without the token generation, the index of codes by time, and what several instances
// share (the work queue, AI calls in flight, the jobs list version).
void write_second_version(const std::filesystem::path& file) {
  // Opening a database in a separate directory through Database::open gives today's schema, whose
  // statements are copied below.
  const auto fresh_dir = file.parent_path() / "fresh";
  std::filesystem::create_directories(fresh_dir);
  { ASSERT_TRUE(Database::open(fresh_dir / "lumora.db").has_value()); }
  sqlite3* fresh = nullptr;
  sqlite3* old = nullptr;
  ASSERT_EQ(sqlite3_open((fresh_dir / "lumora.db").c_str(), &fresh), SQLITE_OK);
  ASSERT_EQ(sqlite3_open(file.c_str(), &old), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  // Skips SQLite's own objects, the sms_codes_by_time index, and both work_items and ai_calls
  // together with their indexes (matched by tbl_name). ORDER BY type = 'index' sorts tables
  // (false) before indexes, so each index is created after its table.
  sqlite3_prepare_v2(
      fresh,
      "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' "
      "AND name != 'sms_codes_by_time' AND tbl_name NOT IN ('work_items', 'ai_calls') ORDER BY type = 'index'",
      -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // AUTOINCREMENT is removed from every table statement except the users table.
    if (sql.find("TABLE \"users\"") == std::string::npos && sql.find("TABLE users") == std::string::npos) {
      for (auto at = sql.find(" AUTOINCREMENT"); at != std::string::npos; at = sql.find(" AUTOINCREMENT"))
        sql.erase(at, std::string(" AUTOINCREMENT").size());
    }
    run(old, sql);
  }
  sqlite3_finalize(stmt);
  // The dropped columns and user_version 2 make Database::open treat the file as the second
  // version.
  run(old,
      "ALTER TABLE users DROP COLUMN token_generation; ALTER TABLE users DROP COLUMN jobs_version; "
      "PRAGMA user_version = 2;");
  // Ids with gaps (5 and 9), plus a question linked to job 9 and an interview linked to job 5, so
  // the upgrade must keep ids and links, not just rows.
  run(old,
      "INSERT INTO users (id, mobile, created_at) VALUES (1, '13800138000', 0);"
      "INSERT INTO jobs (id, user_id, title, jd_text, created_at, updated_at) VALUES (5, 1, '数据分析师', 'jd', 0, 0),"
      " (9, 1, '产品经理', 'jd', 0, 0);"
      "INSERT INTO questions (id, user_id, job_id, category, content, created_at, updated_at)"
      " VALUES (3, 1, 9, '技术', '讲讲 SQL', 0, 0);"
      "INSERT INTO interviews (id, user_id, job_id, interview_type, created_at) VALUES (4, 1, 5, 'text', 0);");
  sqlite3_close(old);
  sqlite3_close(fresh);
}

TEST(SchemaUpgrade, KeepsRowsIdsAndLinksAndNeverGivesAnIdTwice) {
  char pattern[] = "/tmp/lumora-upgrade-XXXXXX";
  // mkdtemp fills in the XXXXXX of a writable buffer, so the pattern is a char array and not a
  // literal.
  const std::filesystem::path dir = ::mkdtemp(pattern);
  const auto file = dir / "lumora.db";
  write_second_version(file);
  { ASSERT_TRUE(Database::open(file).has_value()); }

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(one_text(db, "SELECT group_concat(id || title) FROM (SELECT id, title FROM jobs ORDER BY id)"),
            "5数据分析师,9产品经理");
  EXPECT_EQ(one_text(db, "SELECT job_id FROM questions WHERE id = 3"), "9");
  EXPECT_EQ(one_text(db, "SELECT job_id FROM interviews WHERE id = 4"), "5");
  // The upgrade adds token_generation, with 0 for existing users.
  EXPECT_EQ(one_text(db, "SELECT token_generation FROM users WHERE id = 1"), "0");
  EXPECT_EQ(one_text(db, "SELECT count(*) FROM sqlite_master WHERE name = 'questions_by_user'"), "1");
  run(db, "DELETE FROM jobs WHERE id = 9;");
  run(db, "INSERT INTO jobs (user_id, title, jd_text, created_at, updated_at) VALUES (1, 'x', 'y', 0, 0);");
  // After job 9 is deleted, plain rowids would reuse max(id) + 1 = 6; AUTOINCREMENT remembers 9
  // and gives 10.
  EXPECT_EQ(one_text(db, "SELECT max(id) FROM jobs"), "10");
  sqlite3_close(db);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lumora
