/*
 * Creates the per-user WebKit profile. storage_paths resolves the data and cache directories from
 * XDG_DATA_HOME, XDG_CACHE_HOME and HOME. Each directory is created with owner-only permissions,
 * then a website data manager is built on them and a web context on that manager. Any failure
 * returns its message before the later steps run.
 */
#include "web_profile_linux.hpp"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "storage_paths.hpp"

namespace lumora::host {

namespace {

std::optional<std::string_view> env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string_view>(value) : std::nullopt;
}

std::expected<void, std::string> make_private_dir(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // Runs even when the directory already existed, since create_directories succeeds without error
  // then, so an existing folder is also narrowed to owner read, write and execute.
  if (!error) std::filesystem::permissions(dir, std::filesystem::perms::owner_all, error);
  if (error) return std::unexpected(dir.string() + ": " + error.message());
  return {};
}

}  // namespace

std::expected<WebProfile, std::string> make_web_profile(std::string_view identifier) {
  // XDG base directories are the platform's convention for where per-user data lives.
  auto paths = storage_paths(identifier, env("XDG_DATA_HOME"), env("XDG_CACHE_HOME"), env("HOME"));
  if (!paths) return std::unexpected(paths.error());
  for (const auto& dir : {paths->data, paths->cache}) {
    if (auto made = make_private_dir(dir); !made) return std::unexpected(made.error());
  }
  WebProfile profile;
  profile.data_manager = adopt_ref(webkit_website_data_manager_new(
      "base-data-directory", paths->data.c_str(), "base-cache-directory", paths->cache.c_str(), nullptr));
  // Built on the data manager so that site storage lands in the directories made above.
  profile.context = adopt_ref(webkit_web_context_new_with_website_data_manager(profile.data_manager.get()));
  if (!profile.context) return std::unexpected("cannot create the web context");
  return profile;
}

}  // namespace lumora::host
