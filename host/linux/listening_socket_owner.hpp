#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumora::host {

// The owner of a TCP socket listening on `port`, from the kernel's socket table text
// (/proc/net/tcp or /proc/net/tcp6). With several listeners, a foreign one is reported before
// the caller's own, so that a second listener cannot hide behind the first.
std::optional<uid_t> listener_uid_in(std::string_view socket_table, std::uint16_t port, uid_t self);

// The owner of whatever listens on `port` on this computer (IPv4 or IPv6); nothing when no
// socket listens there. Another local user's program there could read everything the window
// sends to "the local service".
std::optional<uid_t> listening_socket_owner(std::uint16_t port);

}  // namespace lumora::host
