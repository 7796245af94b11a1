#pragma once

#include <string>
#include <system_error>

namespace lumora::commands {

// "{system message} (os error {code})", the form every operating-system
// failure takes in a command's failure text.
std::string os_error_text(std::error_code error);

}  // namespace lumora::commands
