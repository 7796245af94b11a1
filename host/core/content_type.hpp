#pragma once

#include <string_view>

namespace lumora::host {

// Content type by file extension. Module scripts and module workers are refused by the
// web view unless served as JavaScript, so `.mjs` counts as script too.
std::string_view content_type_for(std::string_view path);

}  // namespace lumora::host
