#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace lumora::host {

// Where the page extension module lives for the running executable: `web-extensions` beside it
// (a build tree), else `../lib/lumora/web-extensions` (an installation), the first that is a
// directory. Never the environment or the working directory: whoever controls those could have
// their own code loaded into the page's process.
std::optional<std::filesystem::path> web_extension_directory(
    const std::filesystem::path& executable, const std::function<bool(const std::filesystem::path&)>& is_directory);

}  // namespace lumora::host
