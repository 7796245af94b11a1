#pragma once

#include <cstdint>
#include <ostream>
#include <span>

namespace lumora::tools {

// Writes bytes as adjacent C++ string literals (octal escapes for anything not
// plainly printable), which compiles far faster than a list of integers.
void write_string_literal(std::ostream& out, std::span<const std::uint8_t> bytes);

}  // namespace lumora::tools
