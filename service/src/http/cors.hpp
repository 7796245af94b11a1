#pragma once
#include <httplib.h>

#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// Pages allowed to call the service from a browser engine: the desktop window's private origin
// and the origins the configuration names (a development server). Nothing else: any page open
// in the user's browser can reach a loopback port.
bool is_allowed_origin(std::string_view origin, const std::vector<std::string>& configured);

// Adds the CORS answer headers when the request comes from an allowed origin.
void apply_cors(const httplib::Request& req, httplib::Response& res, const std::vector<std::string>& configured);

}  // namespace lumora
