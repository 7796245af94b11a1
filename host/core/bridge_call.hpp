#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lumora::host {

// The operations a page of the window may ask the host for; anything else is refused.
inline constexpr std::string_view kOpCommand = "command";
inline constexpr std::string_view kOpDialogOpen = "plugin:dialog|open";
inline constexpr std::string_view kOpDialogMessage = "plugin:dialog|message";
inline constexpr std::string_view kOpDialogConfirm = "plugin:dialog|confirm";
inline constexpr std::string_view kOpDialogSave = "plugin:dialog|save";
inline constexpr std::string_view kOpShellOpen = "plugin:shell|open";
inline constexpr std::string_view kOpWindowClose = "plugin:window|close";
inline constexpr std::string_view kOpWindowDestroy = "plugin:window|destroy";
inline constexpr std::string_view kOpWindowSetFullscreen = "plugin:window|set_fullscreen";
inline constexpr std::string_view kOpWindowStartDragging = "plugin:window|start_dragging";
inline constexpr std::string_view kOpWindowToggleMaximize = "plugin:window|internal_toggle_maximize";
inline constexpr std::string_view kOpEventListen = "plugin:event|listen";
inline constexpr std::string_view kOpEventUnlisten = "plugin:event|unlisten";

std::span<const std::string_view> granted_operations();

// One call as the page script posts it: {key, op, name?, args?}.
struct BridgeCall {
  std::string op;
  std::string command;  // only for kOpCommand
  nlohmann::json args;  // always an object
};

// What each check protects against:
// - the command key (compared in constant time): callers that never saw the bridge script's
//   closure, such as sub-frames (the script is injected into the top frame only) and pages that
//   may post to the channel but were loaded without the script;
// - the private origin of the view's current page: a foreign document that somehow replaced the
//   interface (the navigation guard cancels such navigations; this is the second line);
// - the granted operations: anything the host does not offer.
// What no check here can stop: a script running in the interface's own top frame can use the
// bridge like the interface does. The content security policy, which lets only the app's own
// scripts run, is the defence there. A flag the sender sets about itself ("I am the top frame")
// proves nothing and is not asked for. A failure is the text the page receives.
std::expected<BridgeCall, std::string> check_bridge_call(const nlohmann::json& message, std::string_view key,
                                                         std::string_view page_address);

}  // namespace lumora::host
