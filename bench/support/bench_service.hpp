#pragma once
// The local service run inside a benchmark's own process, on a loopback port, with a data
// directory of its own that goes away with it. The offline engine is used whatever the shell
// says; set any other environment (e.g. LUMORA_SPEECH) before constructing it.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app_context.hpp"
#include "http/service_server.hpp"

class BenchService {
 public:
  explicit BenchService(const std::string& name) {
    std::string pattern = "/tmp/lumora-bench-" + name + "-XXXXXX";
    dir_ = ::mkdtemp(pattern.data());
    lumora::ServiceConfig config;
    config.data_dir = dir_ / "data";
#ifdef LUMORA_SERVICE_BINARY
    config.document_reader = LUMORA_SERVICE_BINARY;
#endif
    ::setenv("LUMORA_AI_BASE_URL", "", 1);
    auto ctx = lumora::open_app_context(config);
    if (!ctx) {
      std::fprintf(stderr, "the service did not start: %s\n", ctx.error().c_str());
      std::exit(1);
    }
    ctx_ = std::move(*ctx);
    server_ = std::make_unique<lumora::ServiceServer>(*ctx_);
    port_ = *server_->bind("127.0.0.1", 0);
    serving_ = std::thread([this] { server_->serve(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  BenchService(const BenchService&) = delete;
  BenchService& operator=(const BenchService&) = delete;

  ~BenchService() {
    server_->stop();
    serving_.join();
    server_.reset();
    ctx_.reset();
    std::filesystem::remove_all(dir_);
  }

  int port() const { return port_; }
  std::filesystem::path outbox() const { return dir_ / "data" / "sms-outbox.jsonl"; }
  lumora::AppContext& context() { return *ctx_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<lumora::AppContext> ctx_;
  std::unique_ptr<lumora::ServiceServer> server_;
  std::thread serving_;
  int port_ = 0;
};
