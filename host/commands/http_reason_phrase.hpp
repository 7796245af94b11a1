#pragma once

#include <string_view>

namespace lumora::commands {

// The standard reason phrase of an HTTP status code, or
// "<unknown status code>" for a code without one.
std::string_view http_reason_phrase(long status);

}  // namespace lumora::commands
