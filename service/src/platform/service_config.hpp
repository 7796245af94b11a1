#pragma once
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "contract_constants.hpp"
#include "platform/config_file.hpp"

namespace lumora {

struct ServiceConfig {
  std::filesystem::path data_dir;
  std::string listen_address = std::string(contract::kDefaultServiceHost);
  int port = contract::kDefaultServicePort;
  // Host names under which the service is reached when run for others (behind a proxy or on a
  // network address); loopback names are always accepted.
  std::vector<std::string> public_hosts;
  // Web page origins (scheme://host[:port]) allowed to call the service besides the desktop
  // window's own, such as a development server.
  std::vector<std::string> allowed_origins;
  // The configuration file that was read (empty: none), and its AI provider settings.
  std::filesystem::path config_file;
  nlohmann::ordered_json ai_settings = nlohmann::ordered_json::object();
  // PostgreSQL connection string or URL shared by every instance of the service; empty: the
  // SQLite file in the data directory (one instance).
  std::string database_url;
  // How long an instance holds a piece of background work without saying it is still on it;
  // work held by an instance that was killed is taken up by another after this.
  int work_lease_seconds = 30;
  // The program started to read uploaded files (this service's own executable unless a test
  // names the built service).
  std::filesystem::path document_reader;
};

// What the command line asked for: serve, or run an operator subcommand on the data directory.
struct CommandLine {
  ServiceConfig config;
  bool show_help = false;
  std::vector<std::string> admin_args;  // non-empty: `lumora-service admin …`
  bool admin = false;
};

std::filesystem::path default_data_dir();
std::optional<std::string> process_env(const char* name);
// Settings come from, weakest first: defaults, the configuration file, the environment, the
// command line.
std::expected<CommandLine, std::string> parse_command_line(const std::vector<std::string>& args,
                                                           const EnvLookup& env = process_env);
std::string usage_text();

}  // namespace lumora
