#pragma once
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace lumora {

// ASCII letters lower-cased, other bytes (UTF-8 included) left as they are: for header values,
// file extensions and file types.
inline std::string ascii_lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace lumora
