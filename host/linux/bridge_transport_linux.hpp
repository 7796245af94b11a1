#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "bridge_reply_linux.hpp"
#include "command_gateway.hpp"
#include "dialogs_linux.hpp"
#include "gobject_ptr_linux.hpp"
#include "test_hooks_linux.hpp"
#include "window_operations_linux.hpp"

namespace lumora::host {

inline constexpr char kBridgeChannel[] = "lumora";

// Carries page calls (script messages with replies on the `lumora` channel) to the host:
// checks key, origin and frame, then runs the command, dialog, link or window operation.
class BridgeTransport {
 public:
  struct Services {
    CommandGateway& commands;
    Dialogs& dialogs;
    WindowOperations& window;
    const TestHooks& hooks;
  };

  BridgeTransport(WebKitUserContentManager* content, WebKitWebView* view, std::string key, Services services);
  ~BridgeTransport();
  BridgeTransport(const BridgeTransport&) = delete;
  BridgeTransport& operator=(const BridgeTransport&) = delete;

 private:
  static gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                             gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  void handle(JSCValue* message, SharedReply reply);
  void run_command(const std::string& name, const nlohmann::json& args, SharedReply reply);

  WebKitUserContentManager* content_;
  WebKitWebView* view_;
  std::string key_;
  Services services_;
  // Replaced with every new document; replies for an earlier page are dropped.
  std::shared_ptr<void> page_;
  SignalConnection message_signal_;
  SignalConnection load_signal_;
};

}  // namespace lumora::host
