#include "storage/database.hpp"

#include "storage/database_schema.hpp"

namespace lumora {

Database::Lease::~Lease() {
  if (handle_) owner_->give_back(handle_);
}

void Database::Lease::exec(std::string_view sql) const {
  std::string text(sql);
  char* message = nullptr;
  if (sqlite3_exec(handle_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::string error = message ? message : "unknown";
    sqlite3_free(message);
    throw DatabaseError("exec: " + error);
  }
}

std::expected<std::unique_ptr<Database>, std::string> Database::open(const std::filesystem::path& file) {
  std::unique_ptr<Database> db(new Database(file));
  auto first = db->open_handle();
  if (!first) return std::unexpected(first.error());
  db->idle_.push_back(*first);
  try {
    auto lease = db->connection();
    migrate_schema(lease);
  } catch (const std::exception& e) {
    return std::unexpected(std::string("数据库初始化失败：") + e.what());
  }
  return db;
}

Database::~Database() {
  for (sqlite3* h : idle_) sqlite3_close_v2(h);
}

std::expected<sqlite3*, std::string> Database::open_handle() {
  sqlite3* h = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file_.c_str(), &h, flags, nullptr) != SQLITE_OK) {
    std::string error = h ? sqlite3_errmsg(h) : "out of memory";
    sqlite3_close_v2(h);
    return std::unexpected("无法打开数据库 " + file_.string() + "：" + error);
  }
  sqlite3_busy_timeout(h, 5000);
  const char* pragmas =
      "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL; "
      "PRAGMA secure_delete=ON;";
  char* message = nullptr;
  if (sqlite3_exec(h, pragmas, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string error = message ? message : "";
    sqlite3_free(message);
    sqlite3_close_v2(h);
    return std::unexpected("数据库设置失败：" + error);
  }
  return h;
}

Database::Lease Database::connection() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      sqlite3* h = idle_.back();
      idle_.pop_back();
      return Lease(*this, h);
    }
  }
  auto h = open_handle();
  if (!h) throw DatabaseError(h.error());
  return Lease(*this, *h);
}

void Database::give_back(sqlite3* handle) {
  std::lock_guard lock(mutex_);
  idle_.push_back(handle);
}

Transaction::Transaction(const Database::Lease& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (!done_) {
    sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

void Transaction::commit() {
  db_.exec("COMMIT");
  done_ = true;
}

}  // namespace lumora
