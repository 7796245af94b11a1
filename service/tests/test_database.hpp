#pragma once
// The database a test service runs on: the SQLite file in its data directory, or, when the
// variable LUMORA_TEST_DATABASE_URL names a PostgreSQL database, a schema of its own there, so
// that tests running side by side never see each other's rows.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <random>
#include <string>

#include "storage/postgres_connection.hpp"

namespace lumora::testing {

class TestDatabase {
 public:
  TestDatabase() {
    const char* base = std::getenv("LUMORA_TEST_DATABASE_URL");
    if (!base || !*base) return;
    static std::atomic<int> count{0};
    schema_ = "t_" + std::to_string(::getpid()) + "_" + std::to_string(count++) + "_" +
              std::to_string(std::random_device{}() % 100000);
    base_ = base;
    run("CREATE SCHEMA " + schema_);
    url_ = base_ + (base_.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
  }
  ~TestDatabase() {
    if (!schema_.empty()) run("DROP SCHEMA " + schema_ + " CASCADE");
  }
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  // The setting database_url for the service: empty for SQLite.
  const std::string& url() const { return url_; }
  bool postgres() const { return !url_.empty(); }

 private:
  void run(const std::string& sql) const {
    auto connection = open_postgres_connection(base_);
    if (!connection) throw std::runtime_error(connection.error());
    (*connection)->exec(sql);
  }
  std::string base_, schema_, url_;
};

}  // namespace lumora::testing
