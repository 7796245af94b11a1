#include "command_delivery.hpp"

#include <gio/gunixfdlist.h>
#include <glib.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "gobject_ptr.hpp"
#include "result_message.hpp"
#include "sealed_memfd.hpp"
#include "system_random.hpp"
#include "unique_fd.hpp"

namespace lumora::host {

namespace {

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

CommandDelivery::CommandDelivery(WebKitWebView* view, CommandGateway& commands, TransferStash& transfers,
                                 std::string transfer_base)
    : view_(view), commands_(commands), transfers_(transfers), transfer_base_(std::move(transfer_base)) {}

void CommandDelivery::run(std::string_view name, const nlohmann::json& args, SharedReply reply) {
  // The outcome may arrive on a worker thread. The delivery is queued to the main loop rather
  // than invoked, which would run it on the worker once the loop has ended. A worker that
  // finishes after the window closed leaves the delivery alone: releasing it there would touch
  // WebKit objects off the main thread, and the process is ending anyway.
  auto* delivery =
      new Delivery{std::move(reply), view_, &transfers_, transfer_base_, open_, std::unexpected(std::string())};
  commands_.dispatch(name, args, [delivery](CommandGateway::Outcome outcome) {
    if (!delivery->open->load()) return;
    delivery->outcome = std::move(outcome);
    g_idle_add(deliver, delivery);
  });
}

}  // namespace lumora::host
