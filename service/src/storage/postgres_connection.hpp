#pragma once
#include <expected>
#include <memory>
#include <string>

#include "storage/sql_connection.hpp"

namespace lumora {

// A connection to the PostgreSQL server named by a libpq connection string or URL.
std::expected<std::unique_ptr<SqlConnection>, std::string> open_postgres_connection(const std::string& url);

// The URL without its password, for messages.
std::string redacted_database_url(std::string_view url);

}  // namespace lumora
