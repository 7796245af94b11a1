/*
 * Wires a web view's script messages on the bridge channel to the router, and keeps per-page
 * state. Each message is converted to JSON and routed with the view's current address and a reply
 * bound to the current page token. When a load commits or the web process dies, forget_page swaps
 * that token, clears the stash and tells the window. After a crash the entry page is reloaded, at
 * most once per ten seconds.
 */
#include "bridge_transport.hpp"

#include <glib.h>

#include <utility>

#include "private_origin.hpp"
#include "script_message_reply.hpp"

namespace lumora::host {

namespace {

// Reloading again this soon after a crash would only loop: the window then stays as it is,
// still closable.
constexpr gint64 kCrashReloadPauseUs = 10 * G_USEC_PER_SEC;

}  // namespace

// router_ receives delivery_, so delivery_ must be declared before router_ in the class to be
// constructed first.
BridgeTransport::BridgeTransport(WebKitUserContentManager* content, WebKitWebView* view, std::string key,
                                 Services services)
    : view_(view),
      transfers_(services.transfers),
      window_(services.window),
      delivery_(view, services.commands, services.transfers, std::move(services.transfer_base)),
      router_(std::move(key), BridgeRouter::Primitives{delivery_, services.commands, services.dialogs, services.window,
                                                       services.system}),
      page_(std::make_shared<int>(0)),
      message_signal_(content, "script-message-with-reply-received::lumora", G_CALLBACK(on_message), this),
      load_signal_(view, "load-changed", G_CALLBACK(on_load_changed), this),
      terminated_signal_(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this) {
  // The signal connected above fires only for messages on a registered channel; the null world
  // name selects the default script world.
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kBridgeChannel, nullptr);
}

BridgeTransport::~BridgeTransport() {
  close();
  page_.reset();
}

void BridgeTransport::close() { delivery_.close(); }

void BridgeTransport::forget_page() {
  // A fresh token per page, so replies made with the previous token no longer share it.
  page_ = std::make_shared<int>(0);
  transfers_.clear();
  window_.page_replaced();
}

void BridgeTransport::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // Only a committed load counts, when the new document replaces the old one.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<BridgeTransport*>(self)->forget_page();
}

void BridgeTransport::on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer self) {
  auto* transport = static_cast<BridgeTransport*>(self);
  // The page and its close-request subscription died with the process: close requests must
  // reach the window again, and the user gets the interface back.
  transport->forget_page();
  // Once delivery is closed, as in the destructor, a crash no longer triggers a reload.
  if (!transport->delivery_.is_open()) return;
  const gint64 now = g_get_monotonic_time();
  // A zero timestamp means no reload yet, so the first crash always reloads. A second crash within
  // 10 s is skipped without updating the timestamp, so the pause counts from the last reload.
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
  auto answer = std::make_shared<ScriptMessageReply>(reply, jsc_value_get_context(message), transport->page_);
  transport->handle(message, std::move(answer));
  return TRUE;  // every reply is answered, some of them later
}

void BridgeTransport::handle(JSCValue* message, SharedReply reply) {
  GCharPtr json(jsc_value_to_json(message, 0));
  // With exceptions off, invalid or absent JSON parses to a discarded value, which the router
  // receives as is.
  const nlohmann::json parsed = nlohmann::json::parse(json ? json.get() : "", nullptr, false);
  const char* page = webkit_web_view_get_uri(view_);
  // A view with no address yet is reported as an empty page address.
  router_.handle(parsed, page ? page : "", std::move(reply));
}

}  // namespace lumora::host
