#pragma once
#include <httplib.h>

#include <string_view>

namespace lumora {

// Pages allowed to call the service from a browser engine: the desktop host's private origin
// and local development pages on any port.
bool is_allowed_origin(std::string_view origin);

// Adds the CORS answer headers when the request comes from an allowed origin.
void apply_cors(const httplib::Request& req, httplib::Response& res);

}  // namespace lumora
