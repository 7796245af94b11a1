/*
 * Decides whether a browser origin may call the service and, when it may, echoes that origin in
 * the CORS headers.
 */
#include "cors.hpp"

namespace lumora {

namespace {
bool is_local_http_origin(std::string_view origin) {
  for (std::string_view host : {std::string_view("http://127.0.0.1"), std::string_view("http://localhost")}) {
    if (origin.substr(0, host.size()) != host) continue;
    auto rest = origin.substr(host.size());
    if (rest.empty()) return true;
    if (rest[0] != ':' || rest.size() < 2 || rest.size() > 6) return false;
    for (char c : rest.substr(1)) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  }
  return false;
}
}  // namespace

bool is_allowed_origin(std::string_view origin) {
  return origin == "lumora://app" || is_local_http_origin(origin);
}

void apply_cors(const httplib::Request& req, httplib::Response& res) {
  const std::string origin = req.get_header_value("Origin");
  if (origin.empty() || !is_allowed_origin(origin)) return;
  // An Allow-Origin header the route already set is left as it is.
  if (res.has_header("Access-Control-Allow-Origin")) return;
  res.set_header("Access-Control-Allow-Origin", origin);
  // The allowed origin differs per request, so caches must not reuse this answer across origins.
  res.set_header("Vary", "Origin");
  res.set_header("Access-Control-Allow-Methods", "GET, POST, PATCH, DELETE, OPTIONS");
  res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
  res.set_header("Access-Control-Max-Age", "600");
}

}  // namespace lumora
