#pragma once

#include <sys/types.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "local_service_address.hpp"

namespace lumora::host {

// A service process this window started; stopped (SIGTERM, then SIGKILL) when the owner ends,
// so closing the app never leaves a service behind that the user did not start.
class LocalServiceProcess {
 public:
  explicit LocalServiceProcess(pid_t pid) : pid_(pid) {}
  ~LocalServiceProcess();
  LocalServiceProcess(const LocalServiceProcess&) = delete;
  LocalServiceProcess& operator=(const LocalServiceProcess&) = delete;
  pid_t pid() const { return pid_; }
  // The process ended and was reaped elsewhere: nothing left to stop.
  void forget() { pid_ = -1; }

 private:
  pid_t pid_;
};

// True when something accepts a TCP connection on the address within the time-out.
bool local_service_answers(const LocalServiceAddress& address, std::chrono::milliseconds timeout);

// Why the window must not talk to what answers at the address, if anything: a program of another
// user of this computer listening there would receive the phone number, resume files and voice
// answers meant for the user's own service.
std::optional<std::string> foreign_service_problem(const LocalServiceAddress& address);

// The service binary installed or built beside the desktop executable.
std::filesystem::path service_binary_beside(const std::filesystem::path& executable);

// Starts the service binary on the address when nothing answers there, and waits until it
// accepts connections. Null when a service was already answering.
std::expected<std::unique_ptr<LocalServiceProcess>, std::string> start_local_service_if_absent(
    const LocalServiceAddress& address, const std::filesystem::path& service_binary);

}  // namespace lumora::host
