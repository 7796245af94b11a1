#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::commands {

using Bytes = std::vector<std::uint8_t>;

// A failure carries the exact one-line text the page receives.
using CommandOutcome = std::expected<Bytes, std::string>;

using CommandDone = std::function<void(CommandOutcome)>;

// A fixed message followed directly by its detail ("读取所选文件失败：" + error).
inline std::unexpected<std::string> command_failure(std::string_view text, std::string_view detail = {}) {
  return std::unexpected(std::string(text) + std::string(detail));
}

}  // namespace lumora::commands
