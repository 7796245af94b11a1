/*
 * Serves a fixed 20 MB byte pattern as /resume.pdf on a loopback port that the system picks. The
 * constructor builds the content, binds, starts the listener thread and waits until the server
 * runs. The destructor stops the server before joining that thread.
 */
#pragma once
// A 20 MB resume served from 127.0.0.1 for the download benchmarks; stops when it goes out of scope.
#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

class LoopbackResumeServer {
 public:
  static constexpr std::size_t kFileSize = 20971520;

  LoopbackResumeServer() : file_(kFileSize, '\0') {
    // Each byte comes only from its index, so every run serves the same content.
    for (std::size_t i = 0; i < file_.size(); ++i) file_[i] = static_cast<char>((i * 2654435761u) >> 13);
    server_.set_tcp_nodelay(true);
    server_.Get("/resume.pdf",
                [this](const httplib::Request&, httplib::Response& res) { res.set_content(file_, "application/pdf"); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    listener_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackResumeServer() {
    server_.stop();
    listener_.join();
  }
  LoopbackResumeServer(const LoopbackResumeServer&) = delete;
  LoopbackResumeServer& operator=(const LoopbackResumeServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/resume.pdf"; }

 private:
  std::string file_;
  httplib::Server server_;
  int port_ = 0;
  std::thread listener_;
};
