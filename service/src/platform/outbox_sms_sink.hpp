#pragma once
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "platform/sms_sink.hpp"

namespace lumora {

inline constexpr const char* kSmsOutboxFileName = "sms-outbox.jsonl";

// Development sink: one JSON line {"mobile","code","at"} per code in sms-outbox.jsonl.
class OutboxSmsSink final : public SmsSink {
 public:
  explicit OutboxSmsSink(std::filesystem::path file) : file_(std::move(file)) {}
  bool deliver(std::string_view mobile, std::string_view code, std::string_view at) override;

 private:
  std::filesystem::path file_;
  std::mutex mutex_;
};

// The newest code the sink wrote for a number, for signing in on a local service.
std::optional<std::string> latest_outbox_code(const std::filesystem::path& file, std::string_view mobile);

}  // namespace lumora
