/*
 * Serves the private scheme from the asset store alone. Requests whose address is not exactly the
 * private origin get a plain-text 404 naming the path, and all others are answered by store.serve.
 * Each body reaches WebKit through a GBytes that owns the moved vector, and responses carry a
 * Content-Type header only.
 */
#include "asset_scheme_linux.hpp"

#include <libsoup/soup.h>

#include <string>

#include "gobject_ptr_linux.hpp"
#include "private_origin.hpp"

namespace lumora::host {

namespace {

void respond(WebKitURISchemeRequest* request, AssetResponse response) {
  // The vector lives until the GBytes free function deletes it, so the memory stream reads it
  // without a copy.
  auto* body = new std::vector<std::uint8_t>(std::move(response.body));
  GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                             [](gpointer data) { delete static_cast<std::vector<std::uint8_t>*>(data); },
                                             body);
  GObjectPtr<GInputStream> stream = adopt_ref(g_memory_input_stream_new_from_bytes(bytes));
  const auto size = static_cast<gint64>(g_bytes_get_size(bytes));
  // The size is taken before this reference is dropped; the stream keeps its own reference, so the
  // body stays alive.
  g_bytes_unref(bytes);

  GObjectPtr<WebKitURISchemeResponse> reply = adopt_ref(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(reply.get(), static_cast<guint>(response.status), nullptr);
  webkit_uri_scheme_response_set_content_type(reply.get(), response.content_type.c_str());
  // fetch() sees a content type only when it is also sent as a header.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", response.content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(reply.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, reply.get());
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  // The user data is the store given to serve_private_origin, read here only through a const
  // reference.
  const auto& store = *static_cast<const AssetStore*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  // A null path is replaced by an empty string before use, both in the 404 text and in serve.
  const char* path = webkit_uri_scheme_request_get_path(request);
  if (!uri || !is_private_origin_address(uri)) {
    const std::string text = "asset not found: " + std::string(path ? path : "");
    respond(request, {404, "text/plain", {text.begin(), text.end()}});
    return;
  }
  respond(request, store.serve(path ? path : ""));
}

}  // namespace

void serve_private_origin(WebKitWebContext* context, const AssetStore& store) {
  const std::string scheme(kPrivateScheme);
  // The const_cast only fits GLib's non-const gpointer, and on_request casts it back to const. The
  // nullptr destroy notify means the context never frees the store.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_request, const_cast<AssetStore*>(&store),
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace lumora::host
