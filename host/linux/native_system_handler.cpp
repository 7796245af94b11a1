/*
 * Opens an address with the desktop's default application through GIO. In the test build it only
 * logs the address. A failure returns as text.
 */
#include "native_system_handler.hpp"

#include <gio/gio.h>

namespace lumora::host {

std::expected<void, std::string> NativeSystemHandler::open(const std::string& address) {
  if (hooks_.opened_log) {
    append_test_line(*hooks_.opened_log, address);
    return {};
  }
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error)) {
    // GIO's own message follows the prefix; it is left empty if no GError was set.
    std::string text = std::string("无法用系统程序打开该地址：") + (error ? error->message : "");
    g_clear_error(&error);
    return std::unexpected(text);
  }
  return {};
}

}  // namespace lumora::host
