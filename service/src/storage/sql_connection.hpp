#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "storage/statement.hpp"

namespace lumora {

enum class SqlDialect { sqlite, postgres };

// One open connection of either engine. Used by one thread at a time (a Database lease).
class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual SqlDialect dialect() const = 0;
  virtual std::unique_ptr<StatementBackend> prepare(std::string_view sql) = 0;
  // Runs statements without parameters (several may be separated by semicolons).
  virtual void exec(std::string_view sql) = 0;
  virtual std::int64_t last_insert_id() = 0;
  // Rows changed by the last statement that ran on this connection.
  virtual std::int64_t changes() = 0;
  // Starts a write transaction. Writers that share `serialize_key` wait for each other, so a
  // read-then-write inside the transaction sees no other writer's change in between.
  virtual void begin(std::int64_t serialize_key) = 0;
  // Ends a transaction left without commit; never throws.
  virtual void rollback() noexcept = 0;
  // False when the connection cannot be used again (the server went away).
  virtual bool reusable() const = 0;
};

}  // namespace lumora
