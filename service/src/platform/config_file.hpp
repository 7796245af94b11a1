#pragma once
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumora {

// The service's one configuration file (service.json): what it may hold, all optional.
struct ConfigFile {
  std::optional<std::filesystem::path> data_dir;
  std::optional<std::string> listen_address;
  std::optional<int> port;
  std::optional<std::vector<std::string>> public_hosts;
  std::optional<std::vector<std::string>> allowed_origins;
  std::optional<std::string> database_url;
  std::optional<int> work_lease_seconds;
  // The "ai" member, handed to the AI engine's settings as it is.
  nlohmann::ordered_json ai = nlohmann::ordered_json::object();
};

using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// ~/.config/lumora/service.json (XDG_CONFIG_HOME respected).
std::filesystem::path default_config_file(const EnvLookup& env);

// Reads and checks the file; every fault is one Chinese line naming the file and the member.
std::expected<ConfigFile, std::string> read_config_file(const std::filesystem::path& file);

// The file may carry the provider key: keep it readable by its owner only. True when changed.
bool restrict_to_owner(const std::filesystem::path& file);

}  // namespace lumora
