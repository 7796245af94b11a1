#include "bridge_transport_linux.hpp"

#include <gio/gunixfdlist.h>
#include <glib.h>

#include "bridge_call.hpp"
#include "private_origin.hpp"
#include "result_message_linux.hpp"
#include "sealed_memfd_linux.hpp"
#include "system_handler_linux.hpp"
#include "system_random_linux.hpp"
#include "unique_fd_linux.hpp"

namespace lumora::host {

namespace {

std::string text_arg(const nlohmann::json& args, const char* name) {
  const auto it = args.find(name);
  return it != args.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reloading again this soon after a crash would only loop: the window then stays as it is,
// still closable.
constexpr gint64 kCrashReloadPauseUs = 10 * G_USEC_PER_SEC;

std::string transfer_ticket() {
  auto bytes = system_random_key_bytes();
  if (!bytes) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string ticket;
  for (const std::uint8_t byte : *bytes) {
    ticket += kHex[byte >> 4];
    ticket += kHex[byte & 0x0f];
  }
  return ticket;
}

// A command outcome carried from whichever thread finished it to the main thread. Created and
// destroyed on the main thread only, as it holds WebKit objects.
struct Delivery {
  SharedReply reply;
  WebKitWebView* view;
  TransferStash* transfers;
  std::string transfer_base;
  std::shared_ptr<std::atomic<bool>> open;
  CommandGateway::Outcome outcome;
};

// The page fetches the bytes from the transfer stash by the ticket's address.
void deliver_through_stash(Delivery& delivery, const std::string& ticket, std::vector<std::uint8_t> bytes) {
  delivery.transfers->put(ticket, std::move(bytes));
  delivery.reply->text(delivery.transfer_base + ticket);
}

// A result sent to the page extension, waiting for its answer. The memfd stays open here so
// the bytes can still go the stash's way if the extension does not take them.
struct ExtensionHandOver {
  std::unique_ptr<Delivery> delivery;
  std::string ticket;
  UniqueFd bytes;
};

void on_extension_answer(GObject* view, GAsyncResult* result, gpointer data) {
  std::unique_ptr<ExtensionHandOver> hand_over(static_cast<ExtensionHandOver*>(data));
  GError* error = nullptr;
  GObjectPtr<WebKitUserMessage> answer =
      adopt_ref(webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(view), result, &error));
  g_clear_error(&error);
  Delivery& delivery = *hand_over->delivery;
  if (!delivery.open->load() || !delivery.reply->page_alive()) return;
  if (answer && std::string_view(webkit_user_message_get_name(answer.get())) == kResultMessage) {
    delivery.reply->text(std::string(kExtensionResultPrefix).append(hand_over->ticket));
    return;
  }
  // No extension in this web process (an unhandled message), or it refused the bytes.
  auto bytes = read_sealed_memfd(hand_over->bytes.get());
  if (!bytes) {
    g_warning("command result: %s", bytes.error().c_str());
    delivery.reply->failure("无法传递命令结果：读取结果文件失败");
    return;
  }
  deliver_through_stash(delivery, hand_over->ticket, std::move(*bytes));
}

// Sends the bytes into the web process as a sealed memfd, past WebKit's network process.
// Leaves `delivery` alone when that cannot even start.
void deliver_through_extension(std::unique_ptr<Delivery>& delivery, const std::string& ticket) {
  std::vector<std::uint8_t>& bytes = *delivery->outcome;
  auto memfd = sealed_memfd(kResultMemfdName, bytes);
  if (!memfd) return;
  GObjectPtr<GUnixFDList> fds = adopt_ref(g_unix_fd_list_new());
  const int handle = g_unix_fd_list_append(fds.get(), memfd->get(), nullptr);
  if (handle < 0) return;
  // The memfd holds them now: a large result is not kept twice while the page takes it.
  std::vector<std::uint8_t>().swap(bytes);
  GObjectPtr<WebKitUserMessage> message(WEBKIT_USER_MESSAGE(g_object_ref_sink(webkit_user_message_new_with_fd_list(
      kResultMessage, g_variant_new(kResultMessageFormat, ticket.c_str(), handle), fds.get()))));
  WebKitWebView* view = delivery->view;
  auto* hand_over = new ExtensionHandOver{std::move(delivery), ticket, std::move(*memfd)};
  webkit_web_view_send_message_to_page(view, message.get(), nullptr, on_extension_answer, hand_over);
}

gboolean deliver(gpointer data) {
  std::unique_ptr<Delivery> delivery(static_cast<Delivery*>(data));
  if (!delivery->open->load() || !delivery->reply->page_alive()) return G_SOURCE_REMOVE;
  if (!delivery->outcome) {
    delivery->reply->failure(delivery->outcome.error());
    return G_SOURCE_REMOVE;
  }
  std::string ticket = transfer_ticket();
  if (ticket.empty()) {
    delivery->reply->failure("无法传递命令结果：系统随机数不可用");
    return G_SOURCE_REMOVE;
  }
  deliver_through_extension(delivery, ticket);
  if (delivery) deliver_through_stash(*delivery, ticket, std::move(*delivery->outcome));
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
      load_signal_(view, "load-changed", G_CALLBACK(on_load_changed), this),
      terminated_signal_(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this) {
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kBridgeChannel, nullptr);
}

BridgeTransport::~BridgeTransport() {
  close();
  page_.reset();
}

void BridgeTransport::close() { open_->store(false); }

void BridgeTransport::forget_page() {
  page_ = std::make_shared<int>(0);
  services_.transfers.clear();
  services_.window.page_replaced();
}

void BridgeTransport::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<BridgeTransport*>(self)->forget_page();
}

void BridgeTransport::on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer self) {
  auto* transport = static_cast<BridgeTransport*>(self);
  // The page and its close-request subscription died with the process: close requests must
  // reach the window again, and the user gets the interface back.
  transport->forget_page();
  if (!transport->open_->load()) return;
  const gint64 now = g_get_monotonic_time();
  if (transport->last_reload_after_crash_us_ != 0 &&
      now - transport->last_reload_after_crash_us_ < kCrashReloadPauseUs) {
    return;
  }
  transport->last_reload_after_crash_us_ = now;
  webkit_web_view_load_uri(view, std::string(kEntryAddress).c_str());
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
  } else if (op == kOpDialogSave) {
    const auto options = args.find("options");
    services_.dialogs.save(options != args.end() && options->is_object() ? *options : nlohmann::json::object(),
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
  // The outcome may arrive on a worker thread. The delivery is queued to the main loop rather
  // than invoked, which would run it on the worker once the loop has ended. A worker that
  // finishes after the window closed leaves the delivery alone: releasing it there would touch
  // WebKit objects off the main thread, and the process is ending anyway.
  auto* delivery = new Delivery{std::move(reply),        view_, &services_.transfers,
                                services_.transfer_base, open_, std::unexpected(std::string())};
  services_.commands.dispatch(name, args, [delivery](CommandGateway::Outcome outcome) {
    if (!delivery->open->load()) return;
    delivery->outcome = std::move(outcome);
    g_idle_add(deliver, delivery);
  });
}

}  // namespace lumora::host
