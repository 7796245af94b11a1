#pragma once

#include <string_view>

namespace lumora::host {

// The window's pages live under one fixed custom-scheme origin. The persistent store is bound
// to it, so it must never change.
inline constexpr std::string_view kPrivateScheme = "lumora";
inline constexpr std::string_view kPrivateHost = "app";
inline constexpr std::string_view kEntryAddress = "lumora://app/";

// Parses the address (scheme, then authority) rather than comparing prefixes, so
// "lumora://app.evil/" or "lumora://app@evil/" do not pass.
bool is_private_origin_address(std::string_view address);

}  // namespace lumora::host
