#pragma once
#include <sqlite3.h>

#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "storage/sqlite_statement.hpp"

namespace lumora {

// Pool of SQLite connections on one file (WAL: readers run beside the single writer).
class Database {
 public:
  class Lease {
   public:
    Lease(Database& owner, sqlite3* handle) : owner_(&owner), handle_(handle) {}
    Lease(Lease&& other) noexcept : owner_(other.owner_), handle_(other.handle_) { other.handle_ = nullptr; }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease();
    sqlite3* handle() const { return handle_; }
    Statement prepare(std::string_view sql) const { return Statement(handle_, sql); }
    void exec(std::string_view sql) const;
    std::int64_t last_insert_id() const { return sqlite3_last_insert_rowid(handle_); }
    int changes() const { return sqlite3_changes(handle_); }

   private:
    Database* owner_;
    sqlite3* handle_;
  };

  static std::expected<std::unique_ptr<Database>, std::string> open(const std::filesystem::path& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  Lease connection();

 private:
  explicit Database(std::filesystem::path file) : file_(std::move(file)) {}
  std::expected<sqlite3*, std::string> open_handle();
  void give_back(sqlite3* handle);

  std::filesystem::path file_;
  std::mutex mutex_;
  std::vector<sqlite3*> idle_;
};

// BEGIN IMMEDIATE … COMMIT; rolls back when left without commit (errors, early returns).
class Transaction {
 public:
  explicit Transaction(const Database::Lease& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  const Database::Lease& db_;
  bool done_ = false;
};

}  // namespace lumora
