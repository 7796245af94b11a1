#include "command_key.hpp"

#include "z85.hpp"

namespace lumora::host {

std::string command_key_text(const CommandKeyBytes& bytes) {
  return *z85_encode(bytes);  // 16 is a multiple of 4
}

bool keys_match(std::string_view expected, std::string_view presented) {
  // The length is public (always 20); only the content is secret.
  if (expected.size() != presented.size() || expected.empty()) return false;
  volatile unsigned char diff = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    diff = diff | static_cast<unsigned char>(expected[i] ^ presented[i]);
  }
  return diff == 0;
}

}  // namespace lumora::host
