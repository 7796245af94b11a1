/*
 * Recognises a plain-HTTP base whose host is one of three exact loopback spellings, and extracts
 * its host and port. The port defaults to 80. The authority ends at the first '/', '?' or '#', and
 * any '@' in it refuses the base.
 */
#include "local_service_address.hpp"

#include <charconv>

namespace lumora::host {

namespace {

bool is_loopback_host(std::string_view host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

}  // namespace

std::optional<LocalServiceAddress> local_service_address(std::string_view base) {
  constexpr std::string_view scheme = "http://";
  if (!base.starts_with(scheme)) return std::nullopt;
  std::string_view rest = base.substr(scheme.size());
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string_view::npos) return std::nullopt;

  std::string_view host = authority;
  std::string_view port_text;
  const auto bracket_end = authority.find(']');
  // Only a last colon after the closing bracket splits off a port, so "[::1]" keeps its colons as
  // host while "[::1]:8765" yields port 8765.
  const auto colon = authority.rfind(':');
  if (colon != std::string_view::npos && (bracket_end == std::string_view::npos || colon > bracket_end)) {
    host = authority.substr(0, colon);
    port_text = authority.substr(colon + 1);
  }
  if (!is_loopback_host(host)) return std::nullopt;

  unsigned port = 80;
  if (!port_text.empty()) {
    const auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
    // from_chars must consume the whole text, so "8765x", "+1", "0" and "70000" are all refused.
    if (ec != std::errc{} || end != port_text.data() + port_text.size() || port == 0 || port > 65535) {
      return std::nullopt;
    }
  }
  return LocalServiceAddress{std::string(host), static_cast<std::uint16_t>(port)};
}

}  // namespace lumora::host
