#include "http/service_server.hpp"

#include <sys/socket.h>

#include <cerrno>

#include <iostream>

#include "http/cors.hpp"
#include "http/envelope.hpp"
#include "http/request_guard.hpp"
#include "http/routes/routes.hpp"
#include "services/resume_file_rules.hpp"

namespace lumora {

namespace {

// Room for a 20 MB resume plus the form's other parts and boundaries.
constexpr std::size_t kPayloadLimit = kResumeMaxBytes + 1024 * 1024;
// Enough workers for a few hundred busy connections (an idle worker costs a stack, little
// memory); beyond that, connections take turns every kKeepAliveRequests requests.
constexpr std::size_t kWorkers = 256;
constexpr std::size_t kKeepAliveRequests = 20;

std::string_view error_text(int status) {
  switch (status) {
    case 400:
      return "请求格式不正确";
    case 401:
      return "请先登录";
    case 404:
      return "接口不存在";
    case 405:
      return "不支持该请求方法";
    case 408:
      return "请求超时";
    case 413:
      return "请求数据过大，简历文件不能超过 20MB";
    case 414:
      return "请求地址过长";
    default:
      return status >= 500 ? "服务内部错误，请稍后重试" : "请求失败";
  }
}

int error_code(int status) {
  switch (status) {
    case 401:
      return codes::unauthorized;
    case 404:
      return codes::not_found;
    case 413:
      return codes::too_large;
    default:
      return status >= 500 ? codes::internal : codes::bad_request;
  }
}

}  // namespace

ServiceServer::ServiceServer(AppContext& ctx) : ctx_(ctx) {
  // Workers serve connections; a keep-alive connection holds its worker between requests, so
  // it gives the worker back after a bounded number of requests or a short idle spell, and
  // waiting connections get their turn in arrival order.
  http_.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  http_.set_tcp_nodelay(true);
  http_.set_keep_alive_max_count(kKeepAliveRequests);
  http_.set_keep_alive_timeout(1);
  // Bounds how long a slow sender can hold a worker per read.
  http_.set_read_timeout(5, 0);
  http_.set_write_timeout(10, 0);
  http_.set_payload_max_length(kPayloadLimit);
  // The library's own options add SO_REUSEPORT, under which a second service on the same port
  // starts silently and takes half the connections. SO_REUSEADDR alone still lets a restart
  // bind while old connections linger, and never lets two listeners share the port.
  http_.set_socket_options([this](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    listen_fd_ = sock;
  });

  http_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    apply_cors(req, res, limits_.allowed_origins);
    // Runs before the body is read: refusals here never buffer it.
    if (auto refusal = refuse_request_head(req, limits_)) {
      res.set_header("Connection", "close");
      fail(res, *refusal);
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.method == "OPTIONS") {
      res.status = 204;
      return httplib::Server::HandlerResponse::Handled;
    }
    // The HTTP layer would read a body without Content-Length (and not chunked, refused above)
    // until the connection closes or the read times out. Such a request has no body: say so.
    // The request object is the server's own, non-const one, handed here as const.
    if (!req.has_header("Content-Length")) const_cast<httplib::Request&>(req).headers.emplace("Content-Length", "0");
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // Errors raised by the HTTP layer itself (unknown path, oversized body) get the envelope too;
  // answers a handler already wrote are left alone.
  http_.set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
    apply_cors(req, res, limits_.allowed_origins);
    if (res.body.empty()) fail(res, res.status, error_code(res.status), error_text(res.status));
  });

  http_.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      std::cerr << "请求处理失败 " << req.method << " " << req.path << "：" << e.what() << std::endl;
    } catch (...) {
      std::cerr << "请求处理失败 " << req.method << " " << req.path << std::endl;
    }
    apply_cors(req, res, limits_.allowed_origins);
    fail(res, 500, codes::internal, "服务内部错误，请稍后重试");
  });

  limits_.public_hosts = ctx_.config.public_hosts;
  limits_.allowed_origins = ctx_.config.allowed_origins;
  limits_.max_body = kPayloadLimit;
  register_all_routes(http_, ctx_);
}

std::expected<int, std::string> ServiceServer::bind(const std::string& address, int port) {
  errno = 0;
  int bound = port == 0 ? http_.bind_to_any_port(address) : (http_.bind_to_port(address, port) ? port : -1);
  if (bound <= 0) {
    if (errno == EADDRINUSE) return std::unexpected("端口 " + std::to_string(port) + " 已被占用");
    return std::unexpected("无法在 " + address + ":" + std::to_string(port) + " 上监听");
  }
  // The HTTP library listens with a backlog of 5: bursts of connections overflowed the queue
  // and waited for SYN retransmits. Linux lets a bound socket listen again with a new backlog.
  if (listen_fd_ >= 0) ::listen(listen_fd_, SOMAXCONN);
  address_ = address;
  port_ = bound;
  limits_.port = bound;
  return bound;
}

bool ServiceServer::serve() { return http_.listen_after_bind(); }

void ServiceServer::stop() { http_.stop(); }

std::string ServiceServer::base_url() const {
  std::string host = address_ == "0.0.0.0" ? "127.0.0.1" : address_ == "::" ? "::1" : address_;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return "http://" + host + ":" + std::to_string(port_) + "/api/app/";
}

}  // namespace lumora
