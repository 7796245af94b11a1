#pragma once

#include <string_view>

namespace lumora::host::icons {

// The window icon: 32 x 32 pixels of raw RGBA, fully opaque (4096 bytes), embedded at build time.
extern const std::string_view kWindowIconRgba;

}  // namespace lumora::host::icons
