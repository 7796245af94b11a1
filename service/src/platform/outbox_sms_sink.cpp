#include "platform/outbox_sms_sink.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

namespace lumora {

bool OutboxSmsSink::deliver(std::string_view mobile, std::string_view code, std::string_view at) {
  nlohmann::ordered_json line = {{"mobile", mobile}, {"code", code}, {"at", at}};
  std::string text = line.dump() + "\n";
  std::lock_guard lock(mutex_);
  // The outbox holds live sign-in codes: owner-only, appended in one write.
  int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (written) {
    // The code itself stays out of the log; the outbox is where a developer reads it.
    std::string masked(mobile);
    if (masked.size() == 11) masked.replace(3, 4, "****");
    std::cerr << "短信验证码已写入 " << file_.string() << "（" << masked
              << "），可用 lumora-service admin code --mobile 手机号 查看" << std::endl;
  }
  return written;
}

std::optional<std::string> latest_outbox_code(const std::filesystem::path& file, std::string_view mobile) {
  std::ifstream in(file);
  std::optional<std::string> latest;
  for (std::string line; std::getline(in, line);) {
    const auto entry = nlohmann::json::parse(line, nullptr, false);
    if (!entry.is_object()) continue;  // a line cut short by a crash
    const auto number = entry.find("mobile");
    const auto code = entry.find("code");
    if (number == entry.end() || code == entry.end() || !number->is_string() || !code->is_string()) continue;
    if (number->get<std::string>() == mobile) latest = code->get<std::string>();
  }
  return latest;
}

}  // namespace lumora
