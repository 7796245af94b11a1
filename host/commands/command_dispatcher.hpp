#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "command_outcome.hpp"
#include "concurrent_tasks.hpp"
#include "download_policy.hpp"
#include "picked_files.hpp"
#include "save_targets.hpp"

namespace lumora::commands {

// Runs the page's command calls: `read_selected_file` and `download_remote_file`.
class CommandDispatcher {
 public:
  // `service_base`: the service the window talks to; its resume files may be downloaded from this
  // machine or network, nothing else may.
  explicit CommandDispatcher(PickedFiles& picked, std::string_view service_base = {});
  // Stops running downloads (they answer with a failure) and waits for them.
  ~CommandDispatcher();
  CommandDispatcher(const CommandDispatcher&) = delete;
  CommandDispatcher& operator=(const CommandDispatcher&) = delete;

  // read_selected_file: `done` runs before dispatch returns.
  // download_remote_file: `done` runs later on a worker thread.
  // Any other name: `done` runs at once with a failure saying there is no such command.
  void dispatch(std::string_view name, const nlohmann::json& args, CommandDone done);

  // A path the save dialog returned: `write_export_file` may write it once. Answers the page's text for it.
  std::string remember_save_target(const std::filesystem::path& path) { return save_targets_.remember(path); }

 private:
  PickedFiles& picked_;
  SaveTargets save_targets_;
  DownloadRoute download_route_;
  ConcurrentTasks downloads_;
};

}  // namespace lumora::commands
