/*
 * Converts between bytes and unpadded base64url text with OpenSSL's standard base64 block
 * routines. The alphabet and the padding are swapped on the way in and out.
 */
#include "base64url.hpp"

#include <openssl/evp.h>

#include <vector>

namespace lumora {

std::string base64url_encode(std::string_view bytes) {
  // Four characters per started group of three bytes, plus one for the NUL that EVP_EncodeBlock
  // writes.
  std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
  int n = EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  std::string text(reinterpret_cast<char*>(out.data()), static_cast<std::size_t>(n));
  while (!text.empty() && text.back() == '=') text.pop_back();
  for (char& c : text) {
    if (c == '+') c = '-';
    else if (c == '/') c = '_';
  }
  return text;
}

std::optional<std::string> base64url_decode(std::string_view text) {
  std::string standard;
  standard.reserve(text.size() + 3);
  for (char c : text) {
    // Any character outside the base64url alphabet, '=' padding included, rejects the whole text.
    if (c == '-') standard.push_back('+');
    else if (c == '_') standard.push_back('/');
    else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) standard.push_back(c);
    else return std::nullopt;
  }
  // A single leftover character cannot carry a byte, so a length of 1 mod 4 is rejected. Lengths
  // of 2 and 3 mod 4 get two or one '='.
  if (standard.size() % 4 == 1) return std::nullopt;
  std::size_t padding = (4 - standard.size() % 4) % 4;
  standard.append(padding, '=');
  std::vector<unsigned char> out(standard.size() / 4 * 3 + 1);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(standard.data()),
                          static_cast<int>(standard.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts the padding as zero bytes; drop them again.
  return std::string(reinterpret_cast<char*>(out.data()), static_cast<std::size_t>(n) - padding);
}

}  // namespace lumora
