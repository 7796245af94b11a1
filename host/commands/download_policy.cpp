#include "download_policy.hpp"

#include <arpa/inet.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <curl/curl.h>

namespace lumora::commands {

namespace {

bool is_internal_v4(const std::array<std::uint8_t, 4>& a) {
  return a[0] == 0 || a[0] == 10 || a[0] == 127 ||   // unspecified, private, loopback
         (a[0] == 169 && a[1] == 254) ||             // link-local
         (a[0] == 172 && (a[1] & 0xF0) == 16) ||     // private 172.16/12
         (a[0] == 192 && a[1] == 168) ||             // private
         (a[0] == 192 && a[1] == 0 && a[2] == 0) ||  // IETF protocol assignments 192.0.0/24
         (a[0] == 198 && (a[1] & 0xFE) == 18) ||     // benchmarking 198.18/15
         (a[0] == 100 && (a[1] & 0xC0) == 64) ||     // shared address space 100.64/10
         a[0] >= 224;                                // multicast, reserved, broadcast
}

std::array<std::uint8_t, 4> v4_at(const std::array<std::uint8_t, 16>& v6, int at) {
  return {v6[at], v6[at + 1], v6[at + 2], v6[at + 3]};
}

bool zero_bytes(const std::array<std::uint8_t, 16>& v6, int from, int to) {
  for (int i = from; i < to; ++i)
    if (v6[i] != 0) return false;
  return true;
}

struct UrlCleanup {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextCleanup {
  void operator()(char* text) const { curl_free(text); }
};

std::optional<std::string> url_part(CURLU* url, CURLUPart part, unsigned flags) {
  char* raw = nullptr;
  if (curl_url_get(url, part, &raw, flags) != CURLUE_OK || !raw) return std::nullopt;
  std::unique_ptr<char, TextCleanup> owned(raw);
  std::string text(raw);
  // The whole part is lower-cased, so origins compare equal whatever case the URL used.
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool is_internal_address(std::string_view ip) {
  const std::string text(ip);
  std::array<std::uint8_t, 4> v4{};
  if (inet_pton(AF_INET, text.c_str(), v4.data()) == 1) return is_internal_v4(v4);
  std::array<std::uint8_t, 16> v6{};
  // Text that parses as neither IPv4 nor IPv6, including an empty string, ends up here as
  // internal.
  if (inet_pton(AF_INET6, text.c_str(), v6.data()) != 1) return true;
  // This is the ::ffff:a.b.c.d form: ten zero bytes, then 0xFF 0xFF, then the IPv4 address in
  // bytes 12 to 15.
  if (zero_bytes(v6, 0, 10) && v6[10] == 0xFF && v6[11] == 0xFF) return is_internal_v4(v4_at(v6, 12));  // mapped
  if (zero_bytes(v6, 0, 12)) return true;  // ::, ::1 and the old IPv4-compatible form
  if (v6[0] == 0x00 && v6[1] == 0x64 && v6[2] == 0xFF && v6[3] == 0x9B && zero_bytes(v6, 4, 12))
    return is_internal_v4(v4_at(v6, 12));                                   // NAT64 64:ff9b::/96
  if (v6[0] == 0x20 && v6[1] == 0x02) return is_internal_v4(v4_at(v6, 2));  // 6to4 2002::/16
  if (v6[0] == 0xFE && (v6[1] & 0xC0) == 0x80) return true;                 // link-local fe80::/10
  if (v6[0] == 0xFE && (v6[1] & 0xC0) == 0xC0) return true;                 // site-local fec0::/10
  if ((v6[0] & 0xFE) == 0xFC) return true;                                  // unique local fc00::/7
  if (v6[0] == 0xFF) return true;                                           // multicast
  return false;
}

std::optional<std::string> http_origin(std::string_view url) {
  std::unique_ptr<CURLU, UrlCleanup> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  auto scheme = url_part(parsed.get(), CURLUPART_SCHEME, 0);
  auto host = url_part(parsed.get(), CURLUPART_HOST, 0);
  auto port = url_part(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || !port || (*scheme != "http" && *scheme != "https")) return std::nullopt;
  return *scheme + "://" + *host + ":" + *port;
}

bool may_connect(bool first_request, bool to_trusted_origin, bool internal_peer) {
  return !internal_peer || (first_request && to_trusted_origin);
}

}  // namespace lumora::commands
