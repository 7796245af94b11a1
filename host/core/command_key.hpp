#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumora::host {

// The per-run secret every page command call must carry: 16 random bytes as 20 Z85 characters.
using CommandKeyBytes = std::array<std::uint8_t, 16>;

std::string command_key_text(const CommandKeyBytes& bytes);

// Compares in time that does not depend on where the texts differ.
bool keys_match(std::string_view expected, std::string_view presented);

}  // namespace lumora::host
