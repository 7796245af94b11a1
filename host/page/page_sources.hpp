#pragma once

#include <string_view>

// The page scripts, embedded at build time from host/page/*.js.
namespace lumora::host::page {

extern const std::string_view command_js;
extern const std::string_view dialog_js;
extern const std::string_view shell_js;
extern const std::string_view drag_js;

}  // namespace lumora::host::page
