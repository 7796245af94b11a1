#pragma once
#include <condition_variable>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "storage/sql_connection.hpp"
#include "storage/statement.hpp"

namespace lumora {

// Transactions that must not interleave with any other (the default) share this key; others are
// keyed by the one user whose rows they change (see Transaction).
constexpr std::int64_t kSerializeAll = 0;

// Pool of connections to the service's database: the SQLite file in the data directory, or a
// PostgreSQL server shared by several instances of the service.
class Database {
 public:
  class Lease {
   public:
    Lease(Database& owner, std::unique_ptr<SqlConnection> connection)
        : owner_(&owner), connection_(std::move(connection)) {}
    Lease(Lease&& other) noexcept = default;
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease();
    Statement prepare(std::string_view sql) const { return Statement(connection_->prepare(sql)); }
    void exec(std::string_view sql) const { connection_->exec(sql); }
    std::int64_t last_insert_id() const { return connection_->last_insert_id(); }
    std::int64_t changes() const { return connection_->changes(); }
    SqlDialect dialect() const { return connection_->dialect(); }
    SqlConnection& raw() const { return *connection_; }

   private:
    Database* owner_;
    std::unique_ptr<SqlConnection> connection_;
  };

  using Opener = std::function<std::expected<std::unique_ptr<SqlConnection>, std::string>()>;

  // The SQLite file, created and brought up to the newest schema.
  static std::expected<std::unique_ptr<Database>, std::string> open(const std::filesystem::path& file);
  // The PostgreSQL database a libpq URL names, brought up to the newest schema. At most
  // kPostgresConnections are open at once; a request finding them all in use waits for one.
  static std::expected<std::unique_ptr<Database>, std::string> open_postgres(const std::string& url);
  static constexpr std::size_t kPostgresConnections = 48;
  ~Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  Lease connection();
  SqlDialect dialect() const { return dialect_; }

 private:
  Database(SqlDialect dialect, Opener opener, std::size_t max_open)
      : dialect_(dialect), opener_(std::move(opener)), max_open_(max_open) {}
  static std::expected<std::unique_ptr<Database>, std::string> open_with(SqlDialect dialect, Opener opener,
                                                                         std::size_t max_open);
  void give_back(std::unique_ptr<SqlConnection> connection);

  SqlDialect dialect_;
  Opener opener_;
  std::size_t max_open_;  // 0: no limit
  std::mutex mutex_;
  std::condition_variable given_back_;
  std::size_t open_ = 0;
  std::vector<std::unique_ptr<SqlConnection>> idle_;
};

// A write transaction; rolls back when left without commit (errors, early returns).
// `serialize_key`: transactions with the same key run one after another across every instance of
// the service; a user's id serializes only that user's writes.
class Transaction {
 public:
  explicit Transaction(const Database::Lease& db, std::int64_t serialize_key = kSerializeAll);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  const Database::Lease& db_;
  bool done_ = false;
};

}  // namespace lumora
