#include "storage/sqlite_connection.hpp"

#include <sqlite3.h>

#include <optional>
#include <string>
#include <unordered_map>

namespace lumora {

namespace {

[[noreturn]] void fail(sqlite3* db, std::string_view what) {
  throw DatabaseError(std::string(what) + ": " + sqlite3_errmsg(db));
}

// Prepared statements of one connection kept for reuse: the same few dozen statements serve
// every request, and preparing one costs more than running it.
class StatementShelf {
 public:
  StatementShelf() = default;
  StatementShelf(const StatementShelf&) = delete;
  StatementShelf& operator=(const StatementShelf&) = delete;
  ~StatementShelf() {
    for (auto& [sql, stmt] : idle_) sqlite3_finalize(stmt);
  }
  // Removes the statement from the shelf while it is in use, so two live statements with the same
  // SQL never share one handle; the second is prepared afresh.
  sqlite3_stmt* take(const std::string& sql) {
    auto it = idle_.find(sql);
    if (it == idle_.end()) return nullptr;
    sqlite3_stmt* stmt = it->second;
    idle_.erase(it);
    return stmt;
  }
  void put(std::string sql, sqlite3_stmt* stmt) {
    // The reset and cleared bindings let the next taker start before the first row with no
    // leftover values.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // Finalized instead when the shelf already holds 128, or already holds a copy of this SQL,
    // which happens when two copies were live at once.
    if (idle_.size() >= kKept || !idle_.emplace(std::move(sql), stmt).second) sqlite3_finalize(stmt);
  }

 private:
  static constexpr std::size_t kKept = 128;
  std::unordered_map<std::string, sqlite3_stmt*> idle_;
};

class SqliteStatement final : public StatementBackend {
 public:
  SqliteStatement(sqlite3* db, StatementShelf& shelf, std::string_view sql) : db_(db), shelf_(shelf), sql_(sql) {
    stmt_ = shelf_.take(sql_);
    // Prepared only when the shelf had none for this exact SQL text.
    if (!stmt_ && sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
      fail(db, "prepare");
  }
  ~SqliteStatement() override {
    if (stmt_) shelf_.put(std::move(sql_), stmt_);
  }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  void bind_integer(int index, std::int64_t value) override { check(sqlite3_bind_int64(stmt_, index, value)); }
  void bind_real(int index, double value) override { check(sqlite3_bind_double(stmt_, index, value)); }
  void bind_text(int index, std::string_view value) override {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the string_view may end right after binding.
    check(sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  }
  void bind_null(int index) override { check(sqlite3_bind_null(stmt_, index)); }

  bool step() override {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // fail never returns, so no value is needed after it.
    fail(db_, "step");
  }
  bool is_null(int column) const override { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  std::int64_t integer(int column) const override { return sqlite3_column_int64(stmt_, column); }
  double real(int column) const override { return sqlite3_column_double(stmt_, column); }
  std::string text(int column) const override {
    const unsigned char* p = sqlite3_column_text(stmt_, column);
    // A NULL column reads as an empty string; the length comes from sqlite3_column_bytes, so
    // embedded zero bytes are kept.
    if (!p) return {};
    return {reinterpret_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
  }

 private:
  void check(int rc) const {
    if (rc != SQLITE_OK) fail(db_, "bind");
  }
  sqlite3* db_;
  StatementShelf& shelf_;
  std::string sql_;
  sqlite3_stmt* stmt_ = nullptr;
};

class SqliteConnection final : public SqlConnection {
 public:
  explicit SqliteConnection(sqlite3* handle) : handle_(handle) {}
  ~SqliteConnection() override {
    // Members are destroyed after this body, so without the reset the cached statements would be
    // finalized only after sqlite3_close_v2; shelf_ is optional to allow this.
    shelf_.reset();  // its statements go before the handle they belong to
    sqlite3_close_v2(handle_);
  }
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  SqlDialect dialect() const override { return SqlDialect::sqlite; }
  std::unique_ptr<StatementBackend> prepare(std::string_view sql) override {
    return std::make_unique<SqliteStatement>(handle_, *shelf_, sql);
  }
  void exec(std::string_view sql) override {
    const std::string text(sql);
    char* message = nullptr;
    if (sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      const std::string error = message ? message : "unknown";
      // The message from sqlite3_exec is allocated by SQLite and must be freed with sqlite3_free.
      sqlite3_free(message);
      throw DatabaseError("exec: " + error);
    }
  }
  std::int64_t last_insert_id() override { return sqlite3_last_insert_rowid(handle_); }
  std::int64_t changes() override { return sqlite3_changes64(handle_); }
  // One file has one writer at a time anyway: every write transaction takes the write lock at
  // its start, whatever the key.
  void begin(std::int64_t /*serialize_key*/) override { exec("BEGIN IMMEDIATE"); }
  // The result is ignored so this can stay noexcept.
  void rollback() noexcept override { sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr); }
  bool reusable() const override { return true; }

 private:
  sqlite3* handle_;
  std::optional<StatementShelf> shelf_{std::in_place};
};

}  // namespace

std::expected<std::unique_ptr<SqlConnection>, std::string> open_sqlite_connection(const std::filesystem::path& file) {
  sqlite3* h = nullptr;
  // NOMUTEX drops SQLite's per-connection lock, which matches one thread using a connection at a
  // time.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &h, flags, nullptr) != SQLITE_OK) {
    // A null handle means SQLite could not allocate one; otherwise the handle still needs closing.
    const std::string error = h ? sqlite3_errmsg(h) : "out of memory";
    sqlite3_close_v2(h);
    return std::unexpected("无法打开数据库 " + file.string() + "：" + error);
  }
  auto connection = std::make_unique<SqliteConnection>(h);
  // Waits up to 5000 ms for a locked database before a call fails as busy.
  sqlite3_busy_timeout(h, 5000);
  try {
    // SQLite enforces foreign keys only on connections that turn them on; secure_delete overwrites
    // deleted content.
    connection->exec(
        "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL; PRAGMA secure_delete=ON;");
  } catch (const DatabaseError& e) {
    return std::unexpected(std::string("数据库设置失败：") + e.what());
  }
  return connection;
}

}  // namespace lumora
