#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "bridge_router.hpp"
#include "command_delivery.hpp"
#include "command_gateway.hpp"
#include "dialogs.hpp"
#include "gobject_ptr.hpp"
#include "native_window_operations.hpp"
#include "system_handler.hpp"
#include "transfer_stash.hpp"

namespace lumora::host {

inline constexpr char kBridgeChannel[] = "lumora";

// Carries page calls (script messages with replies on the `lumora` channel) to the bridge router
// and its answers back. When the web process dies, the page's subscriptions end and the
// interface is loaded again.
class BridgeTransport {
 public:
  struct Services {
    CommandGateway& commands;
    Dialogs& dialogs;
    NativeWindowOperations& window;
    SystemHandler& system;
    TransferStash& transfers;   // the fallback for command results
    std::string transfer_base;  // where the page collects a result: this + ticket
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
  void forget_page();

  WebKitWebView* view_;
  TransferStash& transfers_;
  NativeWindowOperations& window_;
  CommandDelivery delivery_;
  BridgeRouter router_;  // after the delivery it runs commands through
  // Replaced with every new document; replies for an earlier page are dropped.
  std::shared_ptr<void> page_;
  gint64 last_reload_after_crash_us_ = 0;
  SignalConnection message_signal_;
  SignalConnection load_signal_;
  SignalConnection terminated_signal_;
};

}  // namespace lumora::host
