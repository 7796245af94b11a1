#include "source_literal.hpp"

#include <cstdio>

namespace lumora::tools {

void write_string_literal(std::ostream& out, std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kBytesPerLine = 96;
  if (bytes.empty()) {
    out << "\"\"";
    return;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % kBytesPerLine == 0) out << (i == 0 ? "\"" : "\"\n    \"");
    const std::uint8_t b = bytes[i];
    // Octal escapes always take three digits, so a following digit cannot join them.
    if (b >= 0x20 && b < 0x7f && b != '"' && b != '\\' && b != '?') {
      out << static_cast<char>(b);
    } else {
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\%03o", b);
      out << esc;
    }
  }
  out << '"';
}

}  // namespace lumora::tools
