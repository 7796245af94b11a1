#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <vector>

namespace lumora::commands {

using Bytes = std::vector<std::uint8_t>;

// A failure carries the exact one-line text the page receives.
using CommandOutcome = std::expected<Bytes, std::string>;

using CommandDone = std::function<void(CommandOutcome)>;

}  // namespace lumora::commands
