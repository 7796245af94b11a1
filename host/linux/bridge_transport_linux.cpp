#include "bridge_transport_linux.hpp"

#include <glib.h>

#include "bridge_call.hpp"
#include "system_handler_linux.hpp"

namespace lumora::host {

namespace {

std::string text_arg(const nlohmann::json& args, const char* name) {
  const auto it = args.find(name);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A command outcome carried from whichever thread finished it to the main thread.
struct Delivery {
  SharedReply reply;
  CommandGateway::Outcome outcome;
};

gboolean deliver(gpointer data) {
  std::unique_ptr<Delivery> delivery(static_cast<Delivery*>(data));
  if (delivery->outcome) {
    const auto& bytes = *delivery->outcome;
    GCharPtr text(g_base64_encode(bytes.data(), bytes.size()));
    delivery->reply->text(text ? text.get() : "");
  } else {
    delivery->reply->failure(delivery->outcome.error());
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

BridgeTransport::BridgeTransport(WebKitUserContentManager* content, WebKitWebView* view, std::string key,
                                 Services services)
    : content_(content),
      view_(view),
      key_(std::move(key)),
      services_(services),
      page_(std::make_shared<int>(0)),
      message_signal_(content, "script-message-with-reply-received::lumora", G_CALLBACK(on_message), this),
      load_signal_(view, "load-changed", G_CALLBACK(on_load_changed), this) {
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kBridgeChannel, nullptr);
}

BridgeTransport::~BridgeTransport() { page_.reset(); }

void BridgeTransport::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  auto* transport = static_cast<BridgeTransport*>(self);
  transport->page_ = std::make_shared<int>(0);
  transport->services_.window.page_replaced();
}

gboolean BridgeTransport::on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                     gpointer self) {
  auto* transport = static_cast<BridgeTransport*>(self);
  auto answer = std::make_shared<BridgeReply>(reply, jsc_value_get_context(message), transport->page_);
  transport->handle(message, std::move(answer));
  return TRUE;  // every reply is answered, some of them later
}

void BridgeTransport::handle(JSCValue* message, SharedReply reply) {
  GCharPtr json(jsc_value_to_json(message, 0));
  nlohmann::json parsed = nlohmann::json::parse(json ? json.get() : "", nullptr, false);
  const char* page = webkit_web_view_get_uri(view_);
  auto call = check_bridge_call(parsed, key_, page ? page : "");
  if (!call) {
    reply->failure(call.error());
    return;
  }
  const std::string& op = call->op;
  const nlohmann::json& args = call->args;
  if (op == kOpCommand) {
    run_command(call->command, args, std::move(reply));
  } else if (op == kOpDialogOpen) {
    const auto options = args.find("options");
    services_.dialogs.open(options != args.end() && options->is_object() ? *options : nlohmann::json::object(),
                           std::move(reply));
  } else if (op == kOpDialogMessage) {
    services_.dialogs.message(text_arg(args, "message"), std::move(reply));
  } else if (op == kOpDialogConfirm) {
    services_.dialogs.confirm(text_arg(args, "message"), std::move(reply));
  } else if (op == kOpShellOpen) {
    const auto opened = open_with_system_handler(text_arg(args, "path"), services_.hooks);
    opened ? reply->value(nullptr) : reply->failure(opened.error());
  } else if (op == kOpWindowStartDragging) {
    services_.window.start_dragging(std::move(reply));
  } else if (op == kOpWindowToggleMaximize) {
    services_.window.toggle_maximize(std::move(reply));
  } else if (op == kOpWindowClose) {
    services_.window.request_close(std::move(reply));
  } else if (op == kOpWindowDestroy) {
    services_.window.destroy(std::move(reply));
  } else if (op == kOpWindowSetFullscreen) {
    const auto value = args.find("value");
    if (value == args.end() || !value->is_boolean()) {
      reply->failure("全屏参数无效");
      return;
    }
    services_.window.set_fullscreen(value->get<bool>(), std::move(reply));
  } else if (op == kOpEventListen || op == kOpEventUnlisten) {
    if (text_arg(args, "event") != "close-requested") {
      reply->failure("不支持的窗口事件：" + text_arg(args, "event"));
      return;
    }
    services_.window.listen_close_requests(op == kOpEventListen);
    reply->value(nullptr);
  } else {
    reply->failure("不允许的操作：" + op);
  }
}

void BridgeTransport::run_command(const std::string& name, const nlohmann::json& args, SharedReply reply) {
  // The outcome may arrive on a worker thread; the reply is only touched on the main thread.
  services_.commands.dispatch(name, args, [reply](CommandGateway::Outcome outcome) mutable {
    auto* delivery = new Delivery{std::move(reply), std::move(outcome)};
    g_main_context_invoke(nullptr, deliver, delivery);
  });
}

}  // namespace lumora::host
