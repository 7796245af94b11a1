#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora::commands {

// Loopback, link-local, private (RFC 1918, shared CGN, unique local, site-local), multicast,
// reserved and "unspecified" addresses, IPv4 or IPv6 in text form as the connection reports it;
// IPv4 carried inside IPv6 (mapped, compatible, NAT64 64:ff9b::/96, 6to4 2002::/16) is judged
// by the IPv4 address. Text that is no address counts as internal, so the rule fails closed.
bool is_internal_address(std::string_view ip);

using AddressClassifier = bool (*)(std::string_view ip);

// Where a download may go. Only the configured service (the resume files it serves) may be on
// this machine or network, and only as the first address: an outside server could otherwise
// use a redirect, or an address of its choosing, to make the desktop fetch from the user's own
// machine or network.
struct DownloadRoute {
  std::string trusted_origin;  // "http://127.0.0.1:8765", from the service base; empty: none
  AddressClassifier is_internal = is_internal_address;
};

// The origin of an http(s) address as scheme://host:port, lower-cased, with the default port
// spelled out; nothing when it is no such address.
std::optional<std::string> http_origin(std::string_view url);

// Whether a request may go out to a peer: an internal peer only on the first request, and only
// when that request is for the trusted origin.
bool may_connect(bool first_request, bool to_trusted_origin, bool internal_peer);

}  // namespace lumora::commands
