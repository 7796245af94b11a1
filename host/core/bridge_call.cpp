/*
 * Validates one message the page posted to the bridge and turns it into a BridgeCall. Checks run
 * in a fixed order: shape, key, page origin, operation name, grant list, args, then command name.
 * The first failure returns the text that is sent back to the page.
 */
#include "bridge_call.hpp"

#include <algorithm>
#include <array>

#include "command_key.hpp"
#include "private_origin.hpp"

namespace lumora::host {

std::span<const std::string_view> granted_operations() {
  static constexpr std::array<std::string_view, 13> kGranted{
      kOpCommand,
      kOpDialogOpen,
      kOpDialogMessage,
      kOpDialogConfirm,
      kOpDialogSave,
      kOpShellOpen,
      kOpWindowClose,
      kOpWindowDestroy,
      kOpWindowSetFullscreen,
      kOpWindowStartDragging,
      kOpWindowToggleMaximize,
      kOpEventListen,
      kOpEventUnlisten,
  };
  return kGranted;
}

std::expected<BridgeCall, std::string> check_bridge_call(const nlohmann::json& message, std::string_view key,
                                                         std::string_view page_address) {
  if (!message.is_object()) return std::unexpected("拒绝调用：调用格式无效");
  const auto presented = message.find("key");
  // The key is checked before the origin or the operation is read, so a sender without the key
  // learns nothing about which operations exist.
  if (presented == message.end() || !presented->is_string() ||
      !keys_match(key, presented->get_ref<const std::string&>())) {
    return std::unexpected("拒绝调用：命令密钥缺失或不符");
  }
  if (!is_private_origin_address(page_address)) return std::unexpected("拒绝调用：页面不属于本应用");
  const auto op = message.find("op");
  if (op == message.end() || !op->is_string()) return std::unexpected("拒绝调用：缺少操作名称");
  BridgeCall call{op->get<std::string>(), {}, nlohmann::json::object()};
  const auto granted = granted_operations();
  if (std::find(granted.begin(), granted.end(), call.op) == granted.end()) {
    std::string text = "不允许的操作：";
    text.append(call.op);
    return std::unexpected(text);
  }
  // A missing or null args keeps the empty object, which holds the args-always-an-object rule; any
  // other non-object is refused.
  if (const auto args = message.find("args"); args != message.end() && !args->is_null()) {
    if (!args->is_object()) return std::unexpected("拒绝调用：参数必须是对象");
    call.args = *args;
  }
  // Only command calls need a name; a name sent with another operation is ignored.
  if (call.op == kOpCommand) {
    const auto name = message.find("name");
    if (name == message.end() || !name->is_string()) return std::unexpected("拒绝调用：缺少命令名称");
    call.command = name->get<std::string>();
  }
  return call;
}

}  // namespace lumora::host
