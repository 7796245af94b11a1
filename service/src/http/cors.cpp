/*
 * Decides which browser origins may call the service and writes the CORS answer headers for them.
 * apply_cors relies on is_allowed_origin, which always admits the window origin and otherwise
 * compares with the configured list.
 */
#include "http/cors.hpp"

#include <algorithm>

namespace lumora {

namespace {
constexpr std::string_view kWindowOrigin = "lumora://app";

// Origins compare without a trailing slash a configuration may carry.
std::string_view without_slash(std::string_view origin) {
  while (!origin.empty() && origin.back() == '/') origin.remove_suffix(1);
  return origin;
}
}  // namespace

bool is_allowed_origin(std::string_view origin, const std::vector<std::string>& configured) {
  if (origin == kWindowOrigin) return true;
  return std::any_of(configured.begin(), configured.end(),
                     [&](const std::string& allowed) { return without_slash(allowed) == origin; });
}

void apply_cors(const httplib::Request& req, httplib::Response& res, const std::vector<std::string>& configured) {
  const std::string origin = req.get_header_value("Origin");
  if (origin.empty() || !is_allowed_origin(origin, configured)) return;
  // Headers already set are left untouched, so a second call adds nothing.
  if (res.has_header("Access-Control-Allow-Origin")) return;
  res.set_header("Access-Control-Allow-Origin", origin);
  res.set_header("Vary", "Origin");
  res.set_header("Access-Control-Allow-Methods", "GET, POST, PATCH, DELETE, OPTIONS");
  res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
  res.set_header("Access-Control-Max-Age", "600");
}

}  // namespace lumora
