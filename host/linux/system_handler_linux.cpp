/*
 * Opens an address with the desktop's default handler through GIO. Only the form returned by
 * address_for_system_handler is launched, and nothing happens when it refuses the address. With
 * the opened-log test hook set, that form is appended to the log instead.
 */
#include "system_handler_linux.hpp"

#include <gio/gio.h>

#include <string>

#include "link_rule.hpp"

namespace lumora::host {

std::expected<void, std::string> open_with_system_handler(std::string_view address, const TestHooks& hooks) {
  const auto allowed = address_for_system_handler(address);
  if (!allowed) return std::unexpected("不允许用系统程序打开该地址");
  const std::string& uri = *allowed;
  if (hooks.opened_log) {
    append_test_line(*hooks.opened_log, uri);
    return {};
  }
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
    // GIO may report failure without an error, in which case no detail follows the message.
    std::string text = std::string("无法用系统程序打开该地址：") + (error ? error->message : "");
    g_clear_error(&error);
    return std::unexpected(text);
  }
  return {};
}

}  // namespace lumora::host
