#pragma once
#include <filesystem>
#include <mutex>

#include "sms_sink.hpp"

namespace lumora {

// Development sink: one JSON line {"mobile","code","at"} per code in sms-outbox.jsonl.
class OutboxSmsSink final : public SmsSink {
 public:
  explicit OutboxSmsSink(std::filesystem::path file) : file_(std::move(file)) {}
  bool deliver(std::string_view mobile, std::string_view code, std::string_view at) override;

 private:
  std::filesystem::path file_;
  std::mutex mutex_;
};

}  // namespace lumora
