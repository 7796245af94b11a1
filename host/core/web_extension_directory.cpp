/*
 * Picks the extension folder from the executable's own absolute path, trying the sibling folder
 * first and the installed one second. The caller supplies the directory test, which decides the
 * choice.
 */
#include "web_extension_directory.hpp"

namespace lumora::host {

std::optional<std::filesystem::path> web_extension_directory(
    const std::filesystem::path& executable, const std::function<bool(const std::filesystem::path&)>& is_directory) {
  // Relative paths would be read against the working directory.
  if (!executable.is_absolute() || !executable.has_filename()) return std::nullopt;
  const std::filesystem::path folder = executable.parent_path();
  const std::filesystem::path beside = folder / "web-extensions";
  // lexically_normal folds the ".." textually without resolving links: "/usr/bin/lumora" gives
  // "/usr/lib/lumora/web-extensions".
  const std::filesystem::path installed = (folder / ".." / "lib" / "lumora" / "web-extensions").lexically_normal();
  for (const auto& candidate : {beside, installed}) {
    if (is_directory(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace lumora::host
