#pragma once

#include <string_view>

namespace lumora::commands {

// Loopback, link-local and private (RFC 1918, shared CGN, unique local) addresses, IPv4 or
// IPv6 in text form as the connection reports it; also "unspecified" (0.0.0.0, ::). Text that
// is no address counts as internal, so the rule fails closed.
bool is_internal_address(std::string_view ip);

// A download may reach an internal address only when its first address was one already (the
// local service serves resumes from loopback). Otherwise an outside server could use a
// redirect to make the desktop fetch from the user's own machine or network.
bool may_connect(bool first_was_internal, std::string_view ip);

}  // namespace lumora::commands
