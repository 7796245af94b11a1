#include "transfer_server.hpp"

#include <httplib.h>

#include <thread>

#include "private_origin.hpp"

namespace lumora::host {

struct TransferServer::State {
  httplib::Server server;
  std::thread thread;
};

TransferServer::TransferServer(TransferStash& stash) : state_(std::make_unique<State>()) {
  httplib::Server& server = state_->server;
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(20);
  server.set_keep_alive_timeout(1);  // shutdown waits for idle connections
  const std::string pattern = std::string(kTransferPath) + "([0-9a-f]{32})";
  server.Get(pattern, [&stash](const httplib::Request& request, httplib::Response& response) {
    // The page's origin; nothing else may read the result (tickets are unguessable as well).
    response.set_header("Access-Control-Allow-Origin", "lumora://app");
    response.set_header("Cache-Control", "no-store");
    response.set_header("X-Content-Type-Options", "nosniff");
    auto bytes = stash.take(request.matches[1].str());
    if (!bytes) {
      response.status = 404;
      response.set_content("命令结果已被取走或已过期", "text/plain; charset=utf-8");
      return;
    }
    if (bytes->empty()) {
      // A provider of length 0 means "length unknown" to the library, which then waits for the
      // provider to end the body: a command without bytes (an export write) would never answer.
      response.set_content("", "application/octet-stream");
      return;
    }
    auto body = std::make_shared<std::vector<std::uint8_t>>(std::move(*bytes));
    response.set_content_provider(body->size(), "application/octet-stream",
                                  [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                    return sink.write(reinterpret_cast<const char*>(body->data()) + offset, length);
                                  });
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) return;
  state_->thread = std::thread([&server] { server.listen_after_bind(); });
  origin_ = "http://127.0.0.1:" + std::to_string(port);
}

TransferServer::~TransferServer() {
  if (!state_->thread.joinable()) return;
  // stop() does nothing before the server runs: wait for it first.
  while (!state_->server.is_running()) std::this_thread::yield();
  state_->server.stop();
  state_->thread.join();
}

}  // namespace lumora::host
