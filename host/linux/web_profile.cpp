#include "web_profile.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "sandbox_probe.hpp"
#include "storage_paths.hpp"
#include "web_extension_directory.hpp"

namespace lumora::host {

namespace {

std::optional<std::string_view> env(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string_view>(value) : std::nullopt;
}

std::expected<void, std::string> make_private_dir(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (!error) std::filesystem::permissions(dir, std::filesystem::perms::owner_all, error);
  if (error) return std::unexpected(dir.string() + ": " + error.message());
  return {};
}

// Command results reach the page through the extension when WebKit finds it; without it they
// still arrive, over the slower transfer path.
void name_page_extension_directory(WebKitWebContext* context) {
  std::error_code error;
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return;
  const auto directory = web_extension_directory(executable, [](const std::filesystem::path& candidate) {
    std::error_code ignored;
    return std::filesystem::is_directory(candidate, ignored);
  });
  if (directory) webkit_web_context_set_web_extensions_directory(context, directory->c_str());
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
  profile.context = adopt_ref(webkit_web_context_new_with_website_data_manager(profile.data_manager.get()));
  if (!profile.context) return std::unexpected("cannot create the web context");
  // Before any view exists, so the first web process already loads it.
  name_page_extension_directory(profile.context.get());
  // The web process parses whatever the service and the network send: it runs confined
  // wherever the system can confine it, and says so where it cannot.
  if (auto unavailable = web_sandbox_unavailable()) {
    std::fprintf(stderr, "Lumora：网页进程沙箱不可用（%s），网页进程将不受限运行\n", unavailable->c_str());
  } else {
    webkit_web_context_set_sandbox_enabled(profile.context.get(), TRUE);
  }
  return profile;
}

}  // namespace lumora::host
