#pragma once

#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>
#include <string>

#include "bridge_reply_linux.hpp"
#include "command_gateway.hpp"
#include "dialogs_linux.hpp"
#include "gobject_ptr_linux.hpp"
#include "test_hooks_linux.hpp"
#include "transfer_stash.hpp"
#include "window_operations_linux.hpp"

namespace lumora::host {

inline constexpr char kBridgeChannel[] = "lumora";

// Carries page calls (script messages with replies on the `lumora` channel) to the host:
// checks key and origin, then runs the command, dialog, link or window operation. Command
// results go into the web process through the page extension (host/linux/page_extension),
// or through the transfer stash where that extension is missing or refuses them. When the web process dies, the page's
// subscriptions end and the interface is loaded again.
class BridgeTransport {
 public:
  struct Services {
    CommandGateway& commands;
    Dialogs& dialogs;
    WindowOperations& window;
    TransferStash& transfers;   // the fallback for command results
    std::string transfer_base;  // where the page collects a result: this + ticket
    const TestHooks& hooks;
  };

  BridgeTransport(WebKitUserContentManager* content, WebKitWebView* view, std::string key, Services services);
  ~BridgeTransport();
  BridgeTransport(const BridgeTransport&) = delete;
  BridgeTransport& operator=(const BridgeTransport&) = delete;

  // The window is going: command results still under way are dropped where they finish.
  void close();

 private:
  static gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                             gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self);
  void handle(JSCValue* message, SharedReply reply);
  void run_command(const std::string& name, const nlohmann::json& args, SharedReply reply);
  void forget_page();

  WebKitUserContentManager* content_;
  WebKitWebView* view_;
  std::string key_;
  Services services_;
  // Replaced with every new document; replies for an earlier page are dropped.
  std::shared_ptr<void> page_;
  // Shared with command workers, which may finish after the window has gone.
  std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
  gint64 last_reload_after_crash_us_ = 0;
  SignalConnection message_signal_;
  SignalConnection load_signal_;
  SignalConnection terminated_signal_;
};

}  // namespace lumora::host
