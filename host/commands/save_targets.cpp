/*
 * Keeps a map from the text the page sees to the path the save dialog returned. take hands a path
 * out once and then erases it.
 */
#include "save_targets.hpp"

#include "picked_files.hpp"

namespace lumora::commands {

std::string SaveTargets::remember(const std::filesystem::path& path) {
  std::string text = page_text_for_path(path);
  // If two paths give the same text, the later one wins.
  paths_.insert_or_assign(text, path);
  return text;
}

std::optional<std::filesystem::path> SaveTargets::take(std::string_view page_text) {
  const auto found = paths_.find(page_text);
  if (found == paths_.end()) return std::nullopt;
  std::filesystem::path path = std::move(found->second);
  paths_.erase(found);
  return path;
}

}  // namespace lumora::commands
