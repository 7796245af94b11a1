#pragma once
#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include "storage/sql_connection.hpp"

namespace lumora {

// A connection to the SQLite file in the data directory (WAL: readers run beside the one writer).
std::expected<std::unique_ptr<SqlConnection>, std::string> open_sqlite_connection(const std::filesystem::path& file);

}  // namespace lumora
