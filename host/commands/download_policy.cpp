#include "download_policy.hpp"

#include <arpa/inet.h>

#include <array>
#include <cstdint>
#include <string>

namespace lumora::commands {

namespace {

bool is_internal_v4(const std::array<std::uint8_t, 4>& a) {
  return a[0] == 0 || a[0] == 10 || a[0] == 127 ||    // unspecified, private, loopback
         (a[0] == 169 && a[1] == 254) ||               // link-local
         (a[0] == 172 && (a[1] & 0xF0) == 16) ||       // private 172.16/12
         (a[0] == 192 && a[1] == 168) ||               // private
         (a[0] == 100 && (a[1] & 0xC0) == 64);         // shared address space 100.64/10
}

}  // namespace

bool is_internal_address(std::string_view ip) {
  const std::string text(ip);
  std::array<std::uint8_t, 4> v4{};
  if (inet_pton(AF_INET, text.c_str(), v4.data()) == 1) return is_internal_v4(v4);
  std::array<std::uint8_t, 16> v6{};
  if (inet_pton(AF_INET6, text.c_str(), v6.data()) != 1) return true;
  bool leading_zero = true;  // the first 10 bytes are zero
  for (int i = 0; i < 10; ++i) leading_zero = leading_zero && v6[i] == 0;
  if (leading_zero && v6[10] == 0xFF && v6[11] == 0xFF) {  // IPv4-mapped
    return is_internal_v4({v6[12], v6[13], v6[14], v6[15]});
  }
  bool all_zero_but_last = leading_zero && v6[10] == 0 && v6[11] == 0 && v6[12] == 0 && v6[13] == 0 && v6[14] == 0;
  if (all_zero_but_last && (v6[15] == 0 || v6[15] == 1)) return true;  // :: and ::1
  if (v6[0] == 0xFE && (v6[1] & 0xC0) == 0x80) return true;            // link-local fe80::/10
  if ((v6[0] & 0xFE) == 0xFC) return true;                             // unique local fc00::/7
  return false;
}

bool may_connect(bool first_was_internal, std::string_view ip) {
  return first_was_internal || !is_internal_address(ip);
}

}  // namespace lumora::commands
