/*
 * Answers requests on the private scheme. on_request answers with a 404 any address whose origin
 * is not exactly the private one. It hands paths under the transfer prefix to the stash and serves
 * every other path from the asset store. respond turns each AssetResponse into a WebKit response
 * carrying the policy and nosniff headers. serve_private_origin registers the handler with the
 * content as its user data, and marks the scheme secure and CORS-enabled.
 */
#include "asset_scheme.hpp"

#include <libsoup/soup.h>

#include <string>
#include <string_view>

#include "gobject_ptr.hpp"
#include "private_origin.hpp"

namespace lumora::host {

namespace {

void respond(WebKitURISchemeRequest* request, AssetResponse response, const std::string& policy) {
  // The bytes move into the stream without a copy (a command result may be 20 MB).
  auto* body = new std::vector<std::uint8_t>(std::move(response.body));
  GBytes* bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer data) { delete static_cast<std::vector<std::uint8_t>*>(data); }, body);
  GObjectPtr<GInputStream> stream = adopt_ref(g_memory_input_stream_new_from_bytes(bytes));
  const auto size = static_cast<gint64>(g_bytes_get_size(bytes));
  // The size is read first; dropping this reference leaves the bytes alive because the memory
  // stream holds its own.
  g_bytes_unref(bytes);

  GObjectPtr<WebKitURISchemeResponse> reply = adopt_ref(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(reply.get(), static_cast<guint>(response.status), nullptr);
  webkit_uri_scheme_response_set_content_type(reply.get(), response.content_type.c_str());
  // fetch() sees a content type only when it is also sent as a header.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", response.content_type.c_str());
  // Documents and workers take their policy from their own response, so every response has it.
  soup_message_headers_append(headers, "Content-Security-Policy", policy.c_str());
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(reply.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, reply.get());
}

AssetResponse plain_text(int status, std::string_view text) {
  return {status, "text/plain", {text.begin(), text.end()}};
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  auto& content = *static_cast<PrivateOriginContent*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  // A missing path becomes empty (GNU ?:), so neither the 404 text nor the lookups see a null
  // pointer.
  const std::string_view path = webkit_uri_scheme_request_get_path(request) ?: "";
  if (!uri || !is_private_origin_address(uri)) {
    respond(request, plain_text(404, "asset not found: " + std::string(path)), content.content_policy);
    return;
  }
  if (path.starts_with(kTransferPath)) {
    // The ticket is the rest of the path, unchecked; an unknown or already taken ticket gets the
    // 404 text.
    auto bytes = content.transfers.take(path.substr(kTransferPath.size()));
    respond(request,
            bytes ? AssetResponse{200, "application/octet-stream", std::move(*bytes)}
                  : plain_text(404, "命令结果已被取走或已过期"),
            content.content_policy);
    return;
  }
  // Paths under the transfer prefix return above, so they never reach the asset store.
  respond(request, content.assets.serve(path), content.content_policy);
}

}  // namespace

void serve_private_origin(WebKitWebContext* context, PrivateOriginContent& content) {
  const std::string scheme(kPrivateScheme);
  // The content pointer is stored with no destroy notify, so the context never frees it; hence the
  // lifetime rule.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_request, &content, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace lumora::host
