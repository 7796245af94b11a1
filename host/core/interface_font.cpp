#include "interface_font.hpp"

#include <cstdio>

namespace lumora::host {

namespace {

// A CSS string: quotes, backslashes and control characters become hexadecimal escapes (the
// space ends the escape); other characters, UTF-8 included, stay as they are.
std::string css_string(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\' || byte < 0x20 || byte == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\%x ", byte);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

}  // namespace

std::string interface_font_style_sheet(std::string_view family) {
  if (family.empty()) return {};
  return ":root{" + std::string(kInterfaceFontProperty) + ":system-ui," + css_string(family) + ",sans-serif}";
}

}  // namespace lumora::host
