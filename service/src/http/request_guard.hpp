#pragma once
#include <httplib.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/api_error.hpp"

namespace lumora {

// Checks made on a request's head, before any of its body is read.
struct RequestLimits {
  int port = 0;                              // the port the service answers on
  std::vector<std::string> public_hosts;     // host names served to others (configuration)
  std::vector<std::string> allowed_origins;  // web pages allowed besides the window (configuration)
  std::size_t max_body = 0;                  // bytes
};

// Whether a Host header names this service: a loopback name or address with its port, or a
// configured public host. Anything else may be a foreign page reaching the service through a
// name that now resolves to 127.0.0.1.
bool is_allowed_host(std::string_view host_header, int port, const std::vector<std::string>& public_hosts);

// The refusal a request gets before its body is read, if any: a foreign Host (421), a page of a
// foreign origin (403), a body that is neither JSON nor an upload form (415: a page may send
// plain text without asking first), an encoded body (415: it would be inflated without limit),
// a chunked body (411: its length is unknown until read) or a declared length above the limit
// (413).
std::optional<ApiError> refuse_request_head(const httplib::Request& req, const RequestLimits& limits);

}  // namespace lumora
