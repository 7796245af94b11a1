#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "test_hooks_linux.hpp"

namespace lumora::host {

// Hands an address that passes the link rule to the desktop's default handler (never through
// a shell). The test build records the address instead of opening it.
std::expected<void, std::string> open_with_system_handler(std::string_view address, const TestHooks& hooks);

}  // namespace lumora::host
