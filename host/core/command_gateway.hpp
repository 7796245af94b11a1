#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumora::host {

// The host's side of the page commands: runs a named command and remembers which files the
// open-file dialog returned (only those may be read).
class CommandGateway {
 public:
  using Outcome = std::expected<std::vector<std::uint8_t>, std::string>;
  // May run on a worker thread.
  using Done = std::function<void(Outcome)>;

  virtual ~CommandGateway() = default;
  virtual void dispatch(std::string_view name, const nlohmann::json& args, Done done) = 0;
  // Answers the text the page receives for the path (UTF-8, also for names that are not).
  virtual std::string remember_picked(const std::filesystem::path& path) = 0;
  // A path the save dialog returned, which `write_export_file` may then write once; answers
  // the page's text for it. Without the commands nothing can be written, so nothing is kept.
  virtual std::string remember_save_target(const std::filesystem::path& path) { return path.string(); }
};

// `service_base`: the service the window talks to (downloads may reach it on this machine).
std::unique_ptr<CommandGateway> make_command_gateway(std::string_view service_base);

}  // namespace lumora::host
