#pragma once

#include <expected>
#include <string>

#include "command_key.hpp"

namespace lumora::host {

// 16 bytes from the kernel's cryptographic random source.
std::expected<CommandKeyBytes, std::string> system_random_key_bytes();

}  // namespace lumora::host
