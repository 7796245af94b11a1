#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge_call.hpp"
#include "bridge_reply.hpp"
#include "command_gateway.hpp"
#include "command_runner.hpp"
#include "dialogs.hpp"
#include "system_handler.hpp"
#include "window_operations.hpp"

namespace lumora::host {

// Decides what a page call does: checks it (bridge_call.hpp), reads its arguments, asks the back
// end's primitives and shapes their outcome into the page's answer. Every call is answered,
// some of them later.
class BridgeRouter {
 public:
  struct Primitives {
    CommandRunner& commands;
    CommandGateway& files;  // remembers the paths the dialogs return
    Dialogs& dialogs;
    WindowOperations& window;
    SystemHandler& system;
  };

  BridgeRouter(std::string key, Primitives primitives);

  // `message`: the call as the page posted it; `page_address`: the page the view shows now.
  void handle(const nlohmann::json& message, std::string_view page_address, SharedReply reply);

 private:
  void route(const BridgeCall& call, SharedReply reply);
  void open_file(const nlohmann::json& args, SharedReply reply);
  void save_file(const nlohmann::json& args, SharedReply reply);
  void open_with_system(const nlohmann::json& args, SharedReply reply);
  void set_fullscreen(const nlohmann::json& args, SharedReply reply);
  void listen(const BridgeCall& call, SharedReply reply);

  std::string key_;
  Primitives primitives_;
};

}  // namespace lumora::host
