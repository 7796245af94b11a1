/*
 * Converts between unpadded Base64url and the standard alphabet, and leaves the actual coding to
 * the standard Base64 functions.
 */
#include "platform/base64url.hpp"

#include "platform/base64_standard.hpp"

namespace lumora {

std::string base64url_encode(std::string_view bytes) {
  std::string text = base64_encode(bytes);
  while (!text.empty() && text.back() == '=') text.pop_back();
  for (char& c : text) {
    if (c == '+')
      c = '-';
    else if (c == '/')
      c = '_';
  }
  return text;
}

std::optional<std::string> base64url_decode(std::string_view text) {
  std::string standard;
  standard.reserve(text.size() + 3);
  for (char c : text) {
    if (c == '-')
      standard.push_back('+');
    else if (c == '_')
      standard.push_back('/');
    else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      standard.push_back(c);
    else
      return std::nullopt;
  }
  // A remainder of one character cannot hold a whole byte. Remainders of two or three are padded
  // to four, so "QQ" becomes "QQ==".
  if (standard.size() % 4 == 1) return std::nullopt;
  standard.append((4 - standard.size() % 4) % 4, '=');
  return base64_decode(standard);
}

}  // namespace lumora
