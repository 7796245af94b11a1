/*
 * Encodes bytes as standard padded Base64 and decodes it back, both through OpenSSL's block
 * functions, which work only on whole groups of four characters.
 */
#include "platform/base64_standard.hpp"

#include <openssl/evp.h>

namespace lumora {

std::string base64_encode(std::string_view bytes) {
  // Every started group of three bytes takes four characters: 4 bytes give 4 * ((4 + 2) / 3) = 8.
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') clean.push_back(c);
  if (clean.size() % 4 != 0) return std::nullopt;
  std::string out(clean.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts the "=" fill as zero bytes.
  std::size_t fill = 0;
  // With "QQ==" (one byte) the decoder returns 3, both "=" count as fill, and the result is cut to
  // 1 byte.
  if (!clean.empty() && clean.back() == '=') ++fill;
  if (clean.size() > 1 && clean[clean.size() - 2] == '=') ++fill;
  out.resize(static_cast<std::size_t>(n) - fill);
  return out;
}

}  // namespace lumora
