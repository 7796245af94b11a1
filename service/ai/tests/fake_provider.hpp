#pragma once
// A small OpenAI-compatible server on loopback that records what it was sent.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "ai/json.hpp"

namespace lumora::ai::testing {

class FakeProvider {
 public:
  using Responder = std::function<void(const httplib::Request&, httplib::Response&)>;

  FakeProvider() {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        last_ = req;
        ++calls_;
      }
      Responder r;
      {
        std::lock_guard lock(mutex_);
        r = responder_;
      }
      if (r) r(req, res);
    };
    server_.Post("/v1/chat/completions", handle);
    server_.Post("/v1/audio/transcriptions", handle);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeProvider() {
    server_.stop();
    thread_.join();
  }

  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1"; }
  void respond(Responder r) {
    std::lock_guard lock(mutex_);
    responder_ = std::move(r);
  }
  // A chat completion whose message content is the given text.
  void respond_with_content(const std::string& content, int total_tokens = 321) {
    respond([content, total_tokens](const httplib::Request&, httplib::Response& res) {
      Json body = {
          {"id", "chatcmpl-1"},
          {"choices", {{{"index", 0}, {"message", {{"role", "assistant"}, {"content", content}}}}}},
          {"usage",
           {{"prompt_tokens", 300}, {"completion_tokens", total_tokens - 300}, {"total_tokens", total_tokens}}}};
      res.set_content(body.dump(), "application/json");
    });
  }
  httplib::Request last() {
    std::lock_guard lock(mutex_);
    return last_;
  }
  int calls() const { return calls_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  Responder responder_;
  httplib::Request last_;
  std::atomic<int> calls_{0};
};

}  // namespace lumora::ai::testing
