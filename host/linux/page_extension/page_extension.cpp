// Loaded by WebKit into every web process of the window (the host names this module's
// directory). Command results reach the page here as a sealed memfd the host sends with a
// user message, and the page's bridge script takes them as an ArrayBuffer read straight from
// it: the bytes never pass through the network process.
#include <gio/gunixfdlist.h>
#include <webkit2/webkit-web-extension.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "gobject_ptr.hpp"
#include "page_results.hpp"
#include "private_origin.hpp"
#include "result_file.hpp"
#include "result_message.hpp"
#include "unique_fd.hpp"

namespace lumora::host {

namespace {

constexpr char kResultsKey[] = "lumora-page-results";
constexpr std::size_t kTicketLength = 32;

// Tickets are the host's random draws written as lowercase hexadecimal.
bool is_result_ticket(std::string_view ticket) {
  return ticket.size() == kTicketLength &&
         std::ranges::all_of(ticket, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

using SharedResults = std::shared_ptr<PageResults>;

SharedResults results_of(WebKitWebPage* page) {
  auto* held = static_cast<SharedResults*>(g_object_get_data(G_OBJECT(page), kResultsKey));
  return held ? *held : nullptr;
}

void reply_refused(WebKitUserMessage* message, const std::string& why) {
  webkit_user_message_send_reply(message, webkit_user_message_new(kResultRefused, g_variant_new_string(why.c_str())));
}

gboolean on_user_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  if (std::string_view(webkit_user_message_get_name(message)) != kResultMessage) return FALSE;
  // Only documents of the private origin can take results (see on_window_object_cleared);
  // this refuses early while another page is shown.
  const char* page_address = webkit_web_page_get_uri(page);
  if (!page_address || !is_private_origin_address(page_address)) {
    reply_refused(message, "the page is not the app's own");
    return TRUE;
  }
  GVariant* parameters = webkit_user_message_get_parameters(message);
  GUnixFDList* fds = webkit_user_message_get_fd_list(message);
  if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE(kResultMessageFormat)) || !fds) {
    reply_refused(message, "malformed result message");
    return TRUE;
  }
  const char* ticket = nullptr;
  gint32 handle = -1;
  g_variant_get(parameters, "(&sh)", &ticket, &handle);  // the text stays the message's
  const std::string ticket_text(ticket ? ticket : "");
  if (!is_result_ticket(ticket_text) || handle < 0 || handle >= g_unix_fd_list_get_length(fds)) {
    reply_refused(message, "malformed result message");
    return TRUE;
  }
  GError* error = nullptr;
  UniqueFd fd(g_unix_fd_list_get(fds, handle, &error));  // a duplicate of our own
  if (!fd) {
    reply_refused(message, error ? error->message : "no result file");
    g_clear_error(&error);
    return TRUE;
  }
  auto file = ResultFile::adopt(std::move(fd));
  const SharedResults results = results_of(page);
  if (!file || !results) {
    reply_refused(message, file ? "the page is gone" : file.error());
    return TRUE;
  }
  results->keep(ticket_text, std::move(*file));
  webkit_user_message_send_reply(message, webkit_user_message_new(kResultMessage, nullptr));
  return TRUE;
}

// The page script's way to its results: one ticket, one ArrayBuffer, once. Unknown tickets
// (taken already, or from an earlier document) answer null.
JSCValue* take_result(const char* ticket, gpointer data) {
  JSCContext* context = jsc_context_get_current();
  const SharedResults results = static_cast<std::weak_ptr<PageResults>*>(data)->lock();
  const std::optional<ResultFile> result = results && ticket ? results->take(ticket) : std::nullopt;
  auto buffer = result ? result->into_array_buffer(context) : std::unexpected(std::string());
  return buffer ? *buffer : jsc_value_new_null(context);
}

void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  if (!webkit_frame_is_main_frame(frame)) return;
  const SharedResults results = results_of(page);
  if (!results) return;
  // Results sent to the previous document stay unclaimed for good.
  results->clear();
  const char* address = webkit_frame_get_uri(frame);
  if (!address || !is_private_origin_address(address)) return;

  GObjectPtr<JSCContext> context = adopt_ref(webkit_frame_get_js_context_for_script_world(frame, world));
  GObjectPtr<JSCValue> take = adopt_ref(jsc_value_new_function(
      context.get(), kTakeResultFunction, G_CALLBACK(take_result), new std::weak_ptr<PageResults>(results),
      [](gpointer data) { delete static_cast<std::weak_ptr<PageResults>*>(data); }, JSC_TYPE_VALUE, 1, G_TYPE_STRING));
  GObjectPtr<JSCValue> window = adopt_ref(jsc_context_get_global_object(context.get()));
  // Configurable and not enumerable: the bridge script takes it and deletes it before any
  // page script runs.
  jsc_value_object_define_property_data(window.get(), kTakeResultFunction, JSC_VALUE_PROPERTY_CONFIGURABLE, take.get());
}

void on_page_created(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  g_object_set_data_full(G_OBJECT(page), kResultsKey, new SharedResults(std::make_shared<PageResults>()),
                         [](gpointer held) { delete static_cast<SharedResults*>(held); });
  // The handler lives as long as the page: no disconnection needed.
  g_signal_connect(page, "user-message-received", G_CALLBACK(on_user_message), nullptr);
}

}  // namespace

}  // namespace lumora::host

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
  // Both connections last as long as the web process, which never unloads this module.
  g_signal_connect(extension, "page-created", G_CALLBACK(lumora::host::on_page_created), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(lumora::host::on_window_object_cleared), nullptr);
}
