/*
 * Derives data and cache directories for an identifier. Each uses its XDG variable when that
 * begins with '/', and otherwise HOME plus a fixed relative folder. Both bases must resolve, or
 * the whole result is an error.
 */
#include "storage_paths.hpp"

namespace lumora::host {

namespace {

std::optional<std::filesystem::path> base_dir(std::optional<std::string_view> xdg, std::optional<std::string_view> home,
                                              std::string_view fallback) {
  if (xdg && !xdg->empty() && xdg->front() == '/') return std::filesystem::path(*xdg);
  // With HOME "/home/u" and no usable cache variable, the cache base is "/home/u/.cache", and the
  // identifier is appended later.
  if (home && !home->empty() && home->front() == '/') return std::filesystem::path(*home) / fallback;
  return std::nullopt;
}

}  // namespace

std::expected<StoragePaths, std::string> storage_paths(std::string_view identifier,
                                                       std::optional<std::string_view> xdg_data_home,
                                                       std::optional<std::string_view> xdg_cache_home,
                                                       std::optional<std::string_view> home) {
  const auto data = base_dir(xdg_data_home, home, ".local/share");
  const auto cache = base_dir(xdg_cache_home, home, ".cache");
  // A relative HOME such as "u" with no absolute XDG value resolves neither base.
  if (!data || !cache) return std::unexpected("no absolute HOME or XDG base directory");
  return StoragePaths{*data / identifier, *cache / identifier};
}

}  // namespace lumora::host
