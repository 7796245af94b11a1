#pragma once
#include <httplib.h>

#include <expected>
#include <string>

#include "app_context.hpp"
#include "http/request_guard.hpp"

namespace lumora {

// The HTTP server with every route, CORS and the envelope on every error.
class ServiceServer {
 public:
  explicit ServiceServer(AppContext& ctx);

  // Binds the listening socket; gives the real port (port 0 picks a free one).
  std::expected<int, std::string> bind(const std::string& address, int port);
  // Serves until stop(); false when the loop ended by a failure.
  bool serve();
  void stop();
  bool is_running() const { return http_.is_running(); }

  // http://ADDR:PORT/api/app/
  std::string base_url() const;

 private:
  AppContext& ctx_;
  httplib::Server http_;
  std::string address_;
  int port_ = 0;
  socket_t listen_fd_ = -1;
  RequestLimits limits_;
};

}  // namespace lumora
