#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumora::host {

// The scripts every page of the window runs before its own code, in order: the command
// bridge (filled with the operating-system name and the command key), the `dialog` script,
// the `shell` link script and the drag-region script.
std::vector<std::string> page_scripts(std::string_view os_name, std::string_view command_key);

}  // namespace lumora::host
