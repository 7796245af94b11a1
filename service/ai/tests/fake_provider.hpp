#pragma once
// A small OpenAI-compatible server on loopback that records what it was sent.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ai/json.hpp"

namespace lumora::ai::testing {

// How a streamed answer goes wrong, if it does.
struct StreamPlan {
  std::chrono::milliseconds gap{0};  // between two pieces
  int stall_after = -1;              // pieces sent before a silence of `stall`
  std::chrono::milliseconds stall{0};
  int drop_after = -1;   // pieces sent before the connection closes
  int total_tokens = 0;  // usage on the last chunk; 0 sends none
};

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
  // Chat completion chunks as server-sent events, one per piece of content, then [DONE].
  void stream_content(std::vector<std::string> pieces, StreamPlan plan = {}) {
    respond([pieces = std::move(pieces), plan, this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/event-stream", [pieces, plan, this, next = std::size_t{0}](
                                                                std::size_t, httplib::DataSink& sink) mutable {
        const int sent = static_cast<int>(next);
        if (sent == plan.drop_after) return false;
        if (sent == plan.stall_after) std::this_thread::sleep_for(plan.stall);
        if (next < pieces.size()) {
          if (next > 0) std::this_thread::sleep_for(plan.gap);
          const Json chunk = {{"choices", {{{"index", 0}, {"delta", {{"content", pieces[next]}}}}}}};
          ++next;
          return write_event(sink, chunk.dump());
        }
        Json last = {{"choices", {{{"index", 0}, {"delta", Json::object()}, {"finish_reason", "stop"}}}}};
        if (plan.total_tokens > 0) last["usage"] = {{"total_tokens", plan.total_tokens}};
        if (!write_event(sink, last.dump()) || !write_event(sink, "[DONE]")) return false;
        streams_finished_ += 1;
        sink.done();
        return true;
      });
    });
  }
  // Streams whose last piece was written in full (a reader who left stops them early).
  int streams_finished() const { return streams_finished_; }
  httplib::Request last() {
    std::lock_guard lock(mutex_);
    return last_;
  }
  int calls() const { return calls_; }

 private:
  static bool write_event(httplib::DataSink& sink, const std::string& data) {
    const std::string event = "data: " + data + "\n\n";
    return sink.write(event.data(), event.size());
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  Responder responder_;
  httplib::Request last_;
  std::atomic<int> calls_{0};
  std::atomic<int> streams_finished_{0};
};

}  // namespace lumora::ai::testing
