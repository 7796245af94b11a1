#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::host {

struct StoragePaths {
  std::filesystem::path data;   // web profile: localStorage and the rest that must survive restarts
  std::filesystem::path cache;  // may be thrown away
};

// XDG base directories: a variable that is unset, empty or relative falls back to HOME.
std::expected<StoragePaths, std::string> storage_paths(std::string_view identifier,
                                                       std::optional<std::string_view> xdg_data_home,
                                                       std::optional<std::string_view> xdg_cache_home,
                                                       std::optional<std::string_view> home);

}  // namespace lumora::host
