#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "asset_scheme.hpp"
#include "bridge_transport.hpp"
#include "command_gateway.hpp"
#include "gobject_ptr.hpp"
#include "media_permission.hpp"
#include "native_dialogs.hpp"
#include "native_system_handler.hpp"
#include "native_window_operations.hpp"
#include "navigation_guard.hpp"
#include "static_context.hpp"
#include "test_hooks.hpp"
#include "transfer_server.hpp"
#include "web_profile.hpp"

namespace lumora::host {

// The `main` window: a GTK window whose whole content is a web view showing the interface
// from the private origin. Destroying the window ends the event loop.
class MainWindow {
 public:
  static std::expected<std::unique_ptr<MainWindow>, std::string> create(const StaticContext& context,
                                                                        const std::vector<std::string>& page_scripts,
                                                                        const std::string& command_key,
                                                                        CommandGateway& commands,
                                                                        const TestHooks& hooks);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

 private:
  MainWindow() = default;

  // Declared before the profile, whose web context serves from them: destroyed after it.
  TransferStash transfers_;
  std::unique_ptr<TransferServer> transfer_server_;  // after the stash it takes from
  std::unique_ptr<PrivateOriginContent> origin_content_;
  WebProfile profile_;
  GObjectPtr<WebKitUserContentManager> content_;
  GtkWidget* window_ = nullptr;    // owned by GTK's toplevel list until destroyed
  WebKitWebView* view_ = nullptr;  // owned by the window
  std::unique_ptr<NativeWindowOperations> operations_;
  std::unique_ptr<NativeDialogs> dialogs_;
  std::unique_ptr<NativeSystemHandler> system_handler_;
  std::unique_ptr<BridgeTransport> transport_;
  std::unique_ptr<NavigationGuard> navigation_;
  std::unique_ptr<MediaPermission> media_;
  std::unique_ptr<TestInstruments> instruments_;
  SignalConnection destroy_signal_;
};

}  // namespace lumora::host
