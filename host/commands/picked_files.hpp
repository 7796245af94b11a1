#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::commands {

// Paths the open-file dialog returned during this run. Only these may be read
// by read_selected_file, so a compromised page cannot read arbitrary files.
// The page sees each path as UTF-8 text; a name that is not valid UTF-8 is
// shown with U+FFFD in place of its bad bytes, so the page's text maps back to
// the real path here. Used on the main thread only.
class PickedFiles {
 public:
  // Remembers the path and answers the text the page receives for it.
  std::string remember(const std::filesystem::path& path);
  // The picked path the page's text stands for (exact comparison: the page
  // passes back the very text it was given).
  std::optional<std::filesystem::path> find(std::string_view page_text) const;

 private:
  std::map<std::string, std::filesystem::path, std::less<>> paths_;
};

// The path's bytes when they are valid UTF-8, else the same with every
// invalid sequence replaced by U+FFFD.
std::string page_text_for_path(const std::filesystem::path& path);

}  // namespace lumora::commands
