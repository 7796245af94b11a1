/*
 * Dispatches a checked bridge call to the back end's primitives and turns their result into the
 * page's reply. handle validates the call first and answers a refused call at once, and route then
 * picks a branch by operation name. The command, dialog and fullscreen branches give a copy of the
 * shared reply to a callback that answers later. The drag, maximise, close and destroy branches
 * answer before returning.
 */
#include "bridge_router.hpp"

#include <utility>

#include "link_rule.hpp"

namespace lumora::host {

namespace {

// A missing or non-string member reads as the empty string, so a bad argument becomes an empty
// dialog text, an empty path or an unsupported event.
std::string text_arg(const nlohmann::json& args, const char* name) {
  const auto it = args.find(name);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The page's close handlers are the only window event it may subscribe to.
constexpr char kCloseRequestedEvent[] = "close-requested";

}  // namespace

BridgeRouter::BridgeRouter(std::string key, Primitives primitives) : key_(std::move(key)), primitives_(primitives) {}

void BridgeRouter::handle(const nlohmann::json& message, std::string_view page_address, SharedReply reply) {
  auto call = check_bridge_call(message, key_, page_address);
  if (!call) {
    reply->failure(call.error());
    return;
  }
  route(*call, std::move(reply));
}

void BridgeRouter::route(const BridgeCall& call, SharedReply reply) {
  const std::string& op = call.op;
  const nlohmann::json& args = call.args;
  WindowOperations& window = primitives_.window;
  if (op == kOpCommand) {
    primitives_.commands.run(call.command, args, std::move(reply));
  } else if (op == kOpDialogOpen) {
    open_file(args, std::move(reply));
  } else if (op == kOpDialogSave) {
    save_file(args, std::move(reply));
  } else if (op == kOpDialogMessage) {
    primitives_.dialogs.message(text_arg(args, "message"), [reply] { reply->value(nullptr); });
  } else if (op == kOpDialogConfirm) {
    primitives_.dialogs.confirm(text_arg(args, "message"), [reply](bool yes) { reply->value(yes); });
  } else if (op == kOpShellOpen) {
    open_with_system(args, std::move(reply));
  } else if (op == kOpWindowStartDragging) {
    window.start_dragging() ? reply->value(nullptr) : reply->failure("无法拖动窗口：鼠标左键没有按下");
  } else if (op == kOpWindowToggleMaximize) {
    window.toggle_maximize();
    reply->value(nullptr);
  } else if (op == kOpWindowClose) {
    // Close and destroy answer before acting, since the page that would receive the reply may be
    // gone once the window goes.
    reply->value(nullptr);
    window.request_close();
  } else if (op == kOpWindowDestroy) {
    reply->value(nullptr);
    window.destroy();
  } else if (op == kOpWindowSetFullscreen) {
    set_fullscreen(args, std::move(reply));
  } else if (op == kOpEventListen || op == kOpEventUnlisten) {
    listen(call, std::move(reply));
  } else {
    // Reached only by an operation that is granted but has no branch above; every one of the
    // thirteen granted operations currently has a branch.
    reply->failure("不允许的操作：" + op);
  }
}

// Chosen paths become readable by `read_selected_file`; the answer is one path, or a list when
// the page asked for several, or null when the user cancelled.
void BridgeRouter::open_file(const nlohmann::json& args, SharedReply reply) {
  const OpenFileOptions options = open_file_options(args);
  CommandGateway& files = primitives_.files;
  // The callback holds files by reference, so the gateway must outlive any open dialog; multiple
  // is copied because options ends when open_file returns.
  primitives_.dialogs.open(options, [reply, &files, multiple = options.multiple](auto chosen) {
    nlohmann::json paths = nlohmann::json::array();
    // Each chosen path is registered with the gateway as it becomes the page's text, so only paths
    // the user picked enter the answer.
    for (const auto& path : chosen) paths.push_back(files.remember_picked(path));
    // An empty list means the user cancelled. With multiple set and two picks, the answer is an
    // array of two texts; without it, only the first text is sent.
    if (paths.empty()) {
      reply->value(nullptr);
    } else {
      reply->value(multiple ? paths : paths.front());
    }
  });
}

// The chosen path may then be written once by `write_export_file`.
void BridgeRouter::save_file(const nlohmann::json& args, SharedReply reply) {
  CommandGateway& files = primitives_.files;
  primitives_.dialogs.save(save_file_options(args), [reply, &files](auto chosen) {
    // On cancel the answer is null; a chosen path is first registered as a save target, and its
    // text is the answer.
    chosen ? reply->value(files.remember_save_target(*chosen)) : reply->value(nullptr);
  });
}

void BridgeRouter::open_with_system(const nlohmann::json& args, SharedReply reply) {
  // The path passes the link rule before any system handler sees it; a refused or missing path
  // fails without calling open.
  const auto allowed = address_for_system_handler(text_arg(args, "path"));
  if (!allowed) {
    reply->failure("不允许用系统程序打开该地址");
    return;
  }
  const auto opened = primitives_.system.open(*allowed);
  opened ? reply->value(nullptr) : reply->failure(opened.error());
}

void BridgeRouter::set_fullscreen(const nlohmann::json& args, SharedReply reply) {
  const auto value = args.find("value");
  if (value == args.end() || !value->is_boolean()) {
    reply->failure("全屏参数无效");
    return;
  }
  primitives_.window.set_fullscreen(value->get<bool>(), [reply](bool reached) {
    reached ? reply->value(nullptr) : reply->failure("窗口没有响应全屏切换");
  });
}

void BridgeRouter::listen(const BridgeCall& call, SharedReply reply) {
  const std::string event = text_arg(call.args, "event");
  // Only close-requested is accepted, and the operation alone decides the flag: listen turns the
  // subscription on and unlisten turns it off.
  if (event != kCloseRequestedEvent) {
    reply->failure("不支持的窗口事件：" + event);
    return;
  }
  primitives_.window.listen_close_requests(call.op == kOpEventListen);
  reply->value(nullptr);
}

}  // namespace lumora::host
