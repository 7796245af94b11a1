/*
 * Builds the command gateway, choosing at compile time between one backed by the command
 * dispatcher and one that refuses every command. With commands, picked files and save targets are
 * remembered by the dispatcher's stores. Without them, paths are only turned into text and nothing
 * is kept.
 */
#include "command_gateway.hpp"

#include <string>

#if LUMORA_HAVE_COMMANDS
#include "command_dispatcher.hpp"
#endif

namespace lumora::host {

namespace {

#if LUMORA_HAVE_COMMANDS
class DispatcherGateway final : public CommandGateway {
 public:
  explicit DispatcherGateway(std::string_view service_base) : dispatcher_(picked_, service_base) {}
  void dispatch(std::string_view name, const nlohmann::json& args, Done done) override {
    dispatcher_.dispatch(name, args, std::move(done));
  }
  std::string remember_picked(const std::filesystem::path& path) override { return picked_.remember(path); }
  std::string remember_save_target(const std::filesystem::path& path) override {
    return dispatcher_.remember_save_target(path);
  }

 private:
  commands::PickedFiles picked_;  // declared first: the dispatcher keeps a reference to it
  commands::CommandDispatcher dispatcher_;
};
#else
// Until the commands exist every name is answered as unknown.
class NoCommandsGateway final : public CommandGateway {
 public:
  void dispatch(std::string_view name, const nlohmann::json&, Done done) override {
    // Answers at once on the calling thread, before dispatch returns.
    done(std::unexpected("unknown command `" + std::string(name) + "`"));
  }
  // Nothing is stored; the path's text is returned as is.
  std::string remember_picked(const std::filesystem::path& path) override { return path.string(); }
};
#endif

}  // namespace

// service_base is used only when commands are built in, and the attribute keeps the other build
// from warning about it.
std::unique_ptr<CommandGateway> make_command_gateway([[maybe_unused]] std::string_view service_base) {
#if LUMORA_HAVE_COMMANDS
  return std::make_unique<DispatcherGateway>(service_base);
#else
  return std::make_unique<NoCommandsGateway>();
#endif
}

}  // namespace lumora::host
