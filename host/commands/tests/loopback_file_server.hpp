#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

namespace lumora::commands::testing {

// A resume file host on a loopback address (127.0.0.1 unless told) with one route per situation
// a download meets.
class LoopbackFileServer {
 public:
  static constexpr std::size_t kLimit = 20971520;
  static constexpr std::size_t kHugeSize = 200u << 20;

  explicit LoopbackFileServer(std::string address = "127.0.0.1") : address_(std::move(address)) {
    server_.Get("/resume.pdf", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("%PDF-1.4 tiny", "application/pdf");
    });
    server_.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server_.Get("/odd-status", [](const httplib::Request&, httplib::Response& res) { res.status = 599; });
    server_.Get("/moved",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/resume.pdf", 302); });
    // Redirects to the absolute address in ?to=.
    server_.Get("/away", [](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect(req.get_param_value("to"), 302);
    });
    server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop", 302); });
    server_.Get("/to-file",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname", 302); });
    server_.Get("/exact-limit", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kLimit, 'a'), "application/pdf");
    });
    server_.Get("/over-limit", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(kLimit + 1, 'a'), "application/pdf");
    });
    // Streams far more than the limit and counts what the client made it send.
    server_.Get("/huge", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(kHugeSize, "application/pdf",
                               [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 static const std::string kBlock(1 << 16, 'z');
                                 const auto n = std::min(length, kBlock.size());
                                 huge_sent_ = offset + n;
                                 return sink.write(kBlock.data(), n);
                               });
    });
    // Promises 1000 bytes, sends 10 and hangs up.
    server_.Get("/cut-short", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "application/pdf", [](std::size_t, std::size_t, httplib::DataSink& sink) {
        sink.write("0123456789", 10);
        return false;
      });
    });
    // Sends the headers, then nothing for a while.
    server_.Get("/stall", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/pdf", [](std::size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        sink.done();
        return true;
      });
    });
    // Sends a byte every 100 ms for 5 s: never silent, never done soon.
    server_.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/pdf", [](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= 50) {
          sink.done();
          return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return sink.write("x", 1);
      });
    });
    server_.Get("/headers", [this](const httplib::Request& req, httplib::Response& res) {
      std::string seen = req.version + "\n";
      for (const auto& [name, value] : req.headers) {
        // cpp-httplib adds the peer's and its own address as pseudo headers.
        if (name.starts_with("REMOTE_") || name.starts_with("LOCAL_")) continue;
        seen += name + ": " + value + "\n";
      }
      res.set_content(seen, "text/plain");
    });

    port_ = server_.bind_to_any_port(address_);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing before the server runs, so wait for it.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  ~LoopbackFileServer() {
    server_.stop();
    thread_.join();
  }

  std::string url(const std::string& path) const { return "http://" + address_ + ":" + std::to_string(port_) + path; }

  std::size_t huge_bytes_sent() const { return huge_sent_; }

 private:
  std::string address_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<std::size_t> huge_sent_{0};
};

}  // namespace lumora::commands::testing
