/*
 * Finds and reads the service's JSON settings file into a ConfigFile, rejecting members of the
 * wrong type or range and any unknown member; it can also narrow a file's rights to its owner.
 * read_config_file walks the members in file order. The storage members go through a helper that
 * answers read, invalid or unknown, so the main loop can tell a bad value from an unknown key and
 * name the rule that was broken.
 */
#include "platform/config_file.hpp"

#include <fstream>
#include <sstream>

namespace lumora {

namespace {

using OrderedJson = nlohmann::ordered_json;

std::string where(const std::filesystem::path& file, const std::string& member) {
  return "配置文件 " + file.string() + " 中的 " + member;
}

}  // namespace

std::filesystem::path default_config_file(const EnvLookup& env) {
  // A relative XDG_CONFIG_HOME is ignored and HOME is used instead; with neither, the empty path
  // tells the caller there is no default file.
  if (auto xdg = env("XDG_CONFIG_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg) / "lumora" / "service.json";
  }
  if (auto home = env("HOME")) return std::filesystem::path(*home) / ".config" / "lumora" / "service.json";
  return {};
}

namespace {

enum class StorageMember { read, invalid, unknown };

// The settings of a service run as several instances over one database.
StorageMember read_storage_member(const std::string& key, const OrderedJson& value, ConfigFile& config) {
  if (key == "database_url") {
    if (!value.is_string()) return StorageMember::invalid;
    config.database_url = value.get<std::string>();
    return StorageMember::read;
  }
  if (key == "work_lease_seconds") {
    // The range is checked on the 64-bit value before get<int>, so a huge number cannot wrap into
    // range.
    if (!value.is_number_integer() || value.get<long long>() < 1 || value.get<long long>() > 3600)
      return StorageMember::invalid;
    config.work_lease_seconds = value.get<int>();
    return StorageMember::read;
  }
  return StorageMember::unknown;
}

const char* storage_member_rule(const std::string& key) {
  // Only these two keys reach here, so any key other than database_url gets the lease-seconds
  // rule.
  return key == "database_url" ? " 应为数据库连接地址（空为内置 SQLite）" : " 应为 1–3600 的秒数";
}

}  // namespace

std::expected<ConfigFile, std::string> read_config_file(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return std::unexpected("无法读取配置文件：" + file.string());
  std::stringstream buffer;
  buffer << in.rdbuf();
  // Parsing without exceptions gives a discarded value on bad JSON; that is not an object, so it
  // falls into the same error.
  const auto root = OrderedJson::parse(buffer.str(), nullptr, false);
  if (!root.is_object()) return std::unexpected("配置文件 " + file.string() + " 不是有效的 JSON 对象");

  ConfigFile config;
  // The first bad member stops the read, so a file with several faults reports them one at a time.
  for (const auto& [key, value] : root.items()) {
    if (key == "data_dir") {
      if (!value.is_string() || value.get<std::string>().empty())
        return std::unexpected(where(file, key) + " 应为目录路径");
      config.data_dir = value.get<std::string>();
    } else if (key == "listen") {
      if (!value.is_string() || value.get<std::string>().empty())
        return std::unexpected(where(file, key) + " 应为监听地址");
      config.listen_address = value.get<std::string>();
    } else if (key == "port") {
      if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 65535) {
        return std::unexpected(where(file, key) + " 应为 0–65535 的端口号");
      }
      config.port = value.get<int>();
    } else if (key == "public_hosts") {
      if (!value.is_array()) return std::unexpected(where(file, key) + " 应为主机名列表");
      std::vector<std::string> hosts;
      for (const auto& host : value) {
        if (!host.is_string() || host.get<std::string>().empty())
          return std::unexpected(where(file, key) + " 应为主机名列表");
        hosts.push_back(host.get<std::string>());
      }
      config.public_hosts = std::move(hosts);
    } else if (key == "allowed_origins") {
      if (!value.is_array()) return std::unexpected(where(file, key) + " 应为网页来源列表");
      std::vector<std::string> origins;
      for (const auto& origin : value) {
        if (!origin.is_string() || origin.get<std::string>().empty())
          return std::unexpected(where(file, key) + " 应为网页来源列表");
        origins.push_back(origin.get<std::string>());
      }
      config.allowed_origins = std::move(origins);
    } else if (key == "ai") {
      if (!value.is_object()) return std::unexpected(where(file, key) + " 应为对象");
      // Apart from the object check it is stored as is; the shape of its members is not checked
      // here.
      config.ai = value;
    } else if (auto storage = read_storage_member(key, value, config); storage != StorageMember::unknown) {
      if (storage == StorageMember::invalid) return std::unexpected(where(file, key) + storage_member_rule(key));
    } else {
      // A misspelt member would otherwise be ignored without a word.
      return std::unexpected(where(file, key) + " 不是已知的配置项");
    }
  }
  return config;
}

bool restrict_to_owner(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto others = fs::perms::group_all | fs::perms::others_all;
  const auto perms = fs::status(file, ec).permissions();
  // False both when the status cannot be read and when no group or other bits are set, so true
  // means rights were actually removed.
  if (ec || (perms & others) == fs::perms::none) return false;
  fs::permissions(file, others, fs::perm_options::remove, ec);
  return !ec;
}

}  // namespace lumora
