#pragma once
#include <string>
#include <string_view>

namespace lumora {

// The service's SQL is written with `?` placeholders; PostgreSQL numbers them ($1, $2, …).
// Question marks inside quoted literals, quoted names and comments are left alone.
std::string numbered_placeholders(std::string_view sql);

}  // namespace lumora
