#pragma once

#include <filesystem>
#include <set>

namespace lumora::commands {

// Paths the open-file dialog returned during this run. Only these may be read
// by read_selected_file, so a compromised page cannot read arbitrary files.
// Used on the main thread only.
class PickedFiles {
 public:
  void remember(const std::filesystem::path& path);
  bool contains(const std::filesystem::path& path) const;

 private:
  std::set<std::filesystem::path> paths_;
};

}  // namespace lumora::commands
