#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::commands {

// Paths the save dialog returned during this run. Only these may be written by
// write_export_file, so a compromised page cannot write anywhere else; each is
// written once, a second export asks the user again. The page sees each path
// as the same UTF-8 text as a picked file. Used on the main thread only.
class SaveTargets {
 public:
  // Remembers the path and answers the text the page receives for it.
  std::string remember(const std::filesystem::path& path);
  // The saved-to path the page's text stands for, forgotten as it is taken.
  std::optional<std::filesystem::path> take(std::string_view page_text);

 private:
  std::map<std::string, std::filesystem::path, std::less<>> paths_;
};

}  // namespace lumora::commands
