/*
 * Screens a request by its head alone, before the body is read. refuse_request_head checks in turn
 * the Host header (through split_host and is_allowed_host), the Origin, the body's media type, any
 * Content-Encoding or Transfer-Encoding, and the declared Content-Length. It returns the first
 * refusal found, or nothing.
 */
#include "http/request_guard.hpp"

#include <charconv>

#include "http/cors.hpp"
#include "platform/ascii_lower.hpp"

namespace lumora {

namespace {

bool is_ipv4_loopback(std::string_view host) {
  // 127.0.0.0/8 in dotted decimal.
  int parts = 0;
  std::size_t start = 0;
  while (start <= host.size()) {
    const auto dot = host.find('.', start);
    const auto part = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    int value = -1;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (part.empty() || part.size() > 3 || ec != std::errc() || end != part.data() + part.size() || value > 255)
      return false;
    if (parts == 0 && value != 127) return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts == 4;
}

struct HostPort {
  std::string host;
  std::optional<int> port;
};

std::optional<HostPort> split_host(std::string_view header) {
  if (header.empty()) return std::nullopt;
  HostPort hp;
  std::string_view rest;
  // A bracketed IPv6 literal keeps its colons: "[::1]:8080" gives host "::1" and port 8080.
  if (header.front() == '[') {
    const auto close = header.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    hp.host = ascii_lower(header.substr(1, close - 1));
    rest = header.substr(close + 1);
  } else {
    const auto colon = header.find(':');
    hp.host = ascii_lower(header.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : header.substr(colon);
  }
  if (!rest.empty()) {
    // The port part must be a colon followed by one to five digits in 1–65535, so "localhost:" and
    // "host:0" are refused.
    if (rest.front() != ':' || rest.size() < 2 || rest.size() > 6) return std::nullopt;
    int port = 0;
    auto [end, ec] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), port);
    if (ec != std::errc() || end != rest.data() + rest.size() || port <= 0 || port > 65535) return std::nullopt;
    hp.port = port;
  }
  if (hp.host.empty()) return std::nullopt;
  return hp;
}

// The media type without parameters, lower-cased: "application/json; charset=utf-8" -> "application/json".
std::string media_type(std::string_view content_type) {
  // For example, " Application/JSON ; charset=utf-8" gives "application/json", and empty input
  // gives empty text.
  auto type = ascii_lower(content_type.substr(0, content_type.find(';')));
  type.erase(0, type.find_first_not_of(" \t"));
  type.erase(type.find_last_not_of(" \t") + 1);
  return type;
}

bool sends_body(const httplib::Request& req) {
  return req.method == "POST" || req.method == "PUT" || req.method == "PATCH";
}

bool declares_empty_body(const httplib::Request& req) {
  return !req.has_header("Content-Length") || req.get_header_value("Content-Length") == "0";
}

}  // namespace

bool is_allowed_host(std::string_view host_header, int port, const std::vector<std::string>& public_hosts) {
  auto hp = split_host(host_header);
  if (!hp) return false;
  const bool loopback = hp->host == "localhost" || hp->host == "::1" || is_ipv4_loopback(hp->host);
  // A loopback Host without a port means port 80, so a bare "localhost" matches only when the
  // service listens on 80.
  if (loopback) return hp->port.value_or(80) == port;
  // A public host is matched by name: a proxy in front may listen on another port.
  for (const auto& name : public_hosts) {
    auto allowed = split_host(name);
    // A configured entry without a port matches any port; one with a port requires that same port
    // in the request.
    if (allowed && allowed->host == hp->host && (!allowed->port || allowed->port == hp->port)) return true;
  }
  return false;
}

std::optional<ApiError> refuse_request_head(const httplib::Request& req, const RequestLimits& limits) {
  if (!is_allowed_host(req.get_header_value("Host"), limits.port, limits.public_hosts))
    return ApiError{421, codes::bad_request, "请求的主机名不被本服务接受", {}};
  if (req.has_header("Origin") && !is_allowed_origin(req.get_header_value("Origin"), limits.allowed_origins))
    return ApiError{403, codes::bad_request, "该网页无权访问本服务", {}};
  if (sends_body(req)) {
    const auto type = media_type(req.get_header_value("Content-Type"));
    // A body-carrying method with no Content-Type passes only when it declares no body: either no
    // Content-Length or a Content-Length of zero.
    const bool accepted =
        type == "application/json" || type == "multipart/form-data" || (type.empty() && declares_empty_body(req));
    if (!accepted) return ApiError{415, codes::bad_request, "请求内容须为 JSON", {}};
  }
  if (req.has_header("Content-Encoding")) {
    const auto encoding = ascii_lower(req.get_header_value("Content-Encoding"));
    // Only "identity", compared in lower case, is accepted.
    if (encoding != "identity")
      return ApiError{415, codes::bad_request, "不支持压缩的请求内容，请直接发送原始数据", {}};
  }
  if (req.has_header("Transfer-Encoding")) {
    // Any Transfer-Encoding is refused, whatever its value.
    return ApiError{411, codes::bad_request, "请求内容须注明长度（Content-Length）", {}};
  }
  if (req.has_header("Content-Length")) {
    const auto text = req.get_header_value("Content-Length");
    std::uint64_t length = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
    // A number with too many digits to fit gives 413, like an over-limit length; any other
    // unreadable value gives 400.
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc() && end == text.data() + text.size() && length > limits.max_body))
      return ApiError::too_large("请求数据过大，简历文件不能超过 20MB");
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
      return ApiError::bad_request("请求格式不正确");
  }
  return std::nullopt;
}

}  // namespace lumora
