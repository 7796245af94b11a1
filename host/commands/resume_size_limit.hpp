#pragma once

#include <cstdint>
#include <string_view>

namespace lumora::commands {

// 20 MB; a file of exactly this size is accepted, one byte more is refused.
inline constexpr std::uint64_t kResumeSizeLimit = 20971520;

inline constexpr std::string_view kResumeTooLargeText = "简历文件超过 20MB";

}  // namespace lumora::commands
