#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::host {

// Where the built-in service base points when it is a service on this computer.
struct LocalServiceAddress {
  std::string host;  // a loopback name or address, as written in the base
  std::uint16_t port = 0;
};

// The loopback address of a plain-HTTP service base ("http://127.0.0.1:8765/api/app/"); none
// for a remote or HTTPS base, which the desktop must never try to start itself.
std::optional<LocalServiceAddress> local_service_address(std::string_view service_base);

}  // namespace lumora::host
