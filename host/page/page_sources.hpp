#pragma once

#include <string_view>

// The page scripts, embedded at build time from host/page/*.js.
namespace lumora::host::page {

extern const std::string_view kCommandJs;
extern const std::string_view kDialogJs;
extern const std::string_view kShellJs;
extern const std::string_view kDragJs;

}  // namespace lumora::host::page
