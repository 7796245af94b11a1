#include "picked_files.hpp"

namespace lumora::commands {

void PickedFiles::remember(const std::filesystem::path& path) { paths_.insert(path); }

// Exact comparison: the interface passes back the very text the dialog gave it.
bool PickedFiles::contains(const std::filesystem::path& path) const {
  return paths_.contains(path);
}

}  // namespace lumora::commands
