#pragma once

#include <cstdint>
#include <string_view>

#include "contract_constants.hpp"

namespace lumora::commands {

// 20 MB, as the interface and the service count it; a file of exactly this size is accepted, one
// byte more is refused.
inline constexpr std::uint64_t kResumeSizeLimit = contract::kResumeSizeLimit;

inline constexpr std::string_view kResumeTooLargeText = "简历文件超过 20MB";

}  // namespace lumora::commands
