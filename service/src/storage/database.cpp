#include "storage/database.hpp"

#include "storage/database_schema.hpp"
#include "storage/postgres_connection.hpp"
#include "storage/sqlite_connection.hpp"

namespace lumora {

Database::Lease::~Lease() {
  if (connection_) owner_->give_back(std::move(connection_));
}

std::expected<std::unique_ptr<Database>, std::string> Database::open(const std::filesystem::path& file) {
  return open_with(SqlDialect::sqlite, [file] { return open_sqlite_connection(file); });
}

std::expected<std::unique_ptr<Database>, std::string> Database::open_postgres(const std::string& url) {
  return open_with(SqlDialect::postgres, [url] { return open_postgres_connection(url); });
}

std::expected<std::unique_ptr<Database>, std::string> Database::open_with(SqlDialect dialect, Opener opener) {
  std::unique_ptr<Database> db(new Database(dialect, std::move(opener)));
  auto first = db->opener_();
  if (!first) return std::unexpected(first.error());
  db->idle_.push_back(std::move(*first));
  try {
    auto lease = db->connection();
    migrate_schema(lease);
  } catch (const std::exception& e) {
    return std::unexpected(std::string("数据库初始化失败：") + e.what());
  }
  return db;
}

Database::Lease Database::connection() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
  }
  auto connection = opener_();
  if (!connection) throw DatabaseError(connection.error());
  return Lease(*this, std::move(*connection));
}

void Database::give_back(std::unique_ptr<SqlConnection> connection) {
  // A connection the server dropped, or one left inside a transaction, is not handed out again.
  if (!connection->reusable()) return;
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
}

Transaction::Transaction(const Database::Lease& db, std::int64_t serialize_key) : db_(db) {
  db_.raw().begin(serialize_key);
}

Transaction::~Transaction() {
  if (!done_) db_.raw().rollback();
}

void Transaction::commit() {
  db_.exec("COMMIT");
  done_ = true;
}

}  // namespace lumora
