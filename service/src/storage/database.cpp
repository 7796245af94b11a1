/*
 * Pools database connections behind leases. open_with opens one connection at once, so a bad file
 * or URL fails at startup, and migrates the schema through it. connection() hands out an idle
 * connection or opens one within the limit, waiting up to 10 s, and each Lease gives its
 * connection back when destroyed. Transaction rolls back unless commit ran.
 */
#include "storage/database.hpp"

#include <chrono>

#include "storage/database_schema.hpp"
#include "storage/postgres_connection.hpp"
#include "storage/sqlite_connection.hpp"

namespace lumora {

Database::Lease::~Lease() {
  // A moved-from lease holds no connection and gives nothing back.
  if (connection_) owner_->give_back(std::move(connection_));
}

std::expected<std::unique_ptr<Database>, std::string> Database::open(const std::filesystem::path& file) {
  // A SQLite connection is a file handle: as many as there are requests.
  return open_with(
      SqlDialect::sqlite, [file] { return open_sqlite_connection(file); }, 0);
}

std::expected<std::unique_ptr<Database>, std::string> Database::open_postgres(const std::string& url) {
  return open_with(
      SqlDialect::postgres, [url] { return open_postgres_connection(url); }, kPostgresConnections);
}

std::expected<std::unique_ptr<Database>, std::string> Database::open_with(SqlDialect dialect, Opener opener,
                                                                          std::size_t max_open) {
  std::unique_ptr<Database> db(new Database(dialect, std::move(opener), max_open));
  auto first = db->opener_();
  if (!first) return std::unexpected(first.error());
  db->idle_.push_back(std::move(*first));
  // The first connection counts toward the limit, so PostgreSQL still opens at most 48.
  db->open_ = 1;
  try {
    // The lease ends inside the try, so the migrating connection is back in idle_ before the pool
    // is returned.
    auto lease = db->connection();
    migrate_schema(lease);
  } catch (const std::exception& e) {
    return std::unexpected(std::string("数据库初始化失败：") + e.what());
  }
  return db;
}

Database::Lease Database::connection() {
  {
    std::unique_lock lock(mutex_);
    const bool free = given_back_.wait_for(lock, std::chrono::seconds(10),
                                           [&] { return !idle_.empty() || max_open_ == 0 || open_ < max_open_; });
    if (!free) throw DatabaseError("every database connection stayed in use for 10 s");
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
    // The slot is reserved under the lock so parallel callers cannot pass the limit, while the
    // slow open below runs unlocked.
    ++open_;
  }
  auto connection = opener_();
  if (!connection) {
    std::lock_guard lock(mutex_);
    // Frees the reserved slot and wakes a waiter, which may now open a connection itself.
    --open_;
    given_back_.notify_one();
    throw DatabaseError(connection.error());
  }
  return Lease(*this, std::move(*connection));
}

void Database::give_back(std::unique_ptr<SqlConnection> connection) {
  {
    std::lock_guard lock(mutex_);
    // A connection the server dropped, or one left inside a transaction, is not handed out again.
    if (connection->reusable())
      idle_.push_back(std::move(connection));
    else
      --open_;
  }
  given_back_.notify_one();
}

Transaction::Transaction(const Database::Lease& db, std::int64_t serialize_key) : db_(db) {
  db_.raw().begin(serialize_key);
}

Transaction::~Transaction() {
  if (!done_) db_.raw().rollback();
}

void Transaction::commit() {
  db_.exec("COMMIT");
  // Set only after COMMIT ran, so if it throws the destructor still rolls back.
  done_ = true;
}

}  // namespace lumora
