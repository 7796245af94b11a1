/*
 * Starts the local service when nothing answers at its address, and stops it again when its owner
 * ends. local_service_answers resolves the host and tries a bounded connect to each resolved
 * address. start_local_service_if_absent forks and execs the binary, then repeats that check until
 * the service answers, the child exits, or ten seconds pass. LocalServiceProcess holds the child's
 * pid, and its destructor asks the child to end before forcing it.
 */
#include "local_service_launcher.hpp"

#include "listening_socket_owner.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace lumora::host {

namespace {

using Clock = std::chrono::steady_clock;

// "[::1]" is how the base writes it; the resolver and the service's --listen want "::1".
std::string bare_host(const std::string& host) {
  // "[::1]" becomes "::1"; a bare "[]" (size 2) and unbracketed hosts pass unchanged.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
  return host;
}

bool connects(const addrinfo& ai, std::chrono::milliseconds timeout) {
  // Non-blocking, so connect returns EINPROGRESS instead of waiting, and the poll below caps the
  // wait at the time-out.
  const int fd = ::socket(ai.ai_family, ai.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai.ai_protocol);
  if (fd < 0) return false;
  bool ok = false;
  if (::connect(fd, ai.ai_addr, ai.ai_addrlen) == 0) {
    ok = true;
  } else if (errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    // Writability only means the attempt finished; SO_ERROR then tells success from refusal.
    if (::poll(&p, 1, static_cast<int>(timeout.count())) == 1) {
      int error = 0;
      socklen_t len = sizeof error;
      ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
    }
  }
  ::close(fd);
  return ok;
}

bool child_exited(pid_t pid) {
  int status = 0;
  // A successful WNOHANG wait also reaps the child, so its pid must not be waited on or signalled
  // again.
  return ::waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

LocalServiceProcess::~LocalServiceProcess() {
  // A forgotten or invalid pid means there is nothing to stop.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // The child gets up to five seconds, checked every 20 ms, to end on SIGTERM; after that SIGKILL
  // and a blocking wait reap it.
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < deadline) {
    if (child_exited(pid_)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

bool local_service_answers(const LocalServiceAddress& address, std::chrono::milliseconds timeout) {
  addrinfo hints{};
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string host = bare_host(address.host);
  const std::string port = std::to_string(address.port);
  if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return false;
  bool ok = false;
  // The scan stops at the first address that connects, and each address gets the full time-out.
  for (addrinfo* ai = found; ai && !ok; ai = ai->ai_next) ok = connects(*ai, timeout);
  ::freeaddrinfo(found);
  return ok;
}

std::optional<std::string> foreign_service_problem(const LocalServiceAddress& address) {
  const auto owner = listening_socket_owner(address.port);
  // With no listener, or one owned by this effective user, there is no objection.
  if (!owner || *owner == ::geteuid()) return std::nullopt;
  return "本机端口 " + std::to_string(address.port) + " 上的服务属于其他用户（uid " + std::to_string(*owner) +
         "），为保护你的数据，Lumora 不会连接它。请关闭该程序后重新打开 Lumora。";
}

std::filesystem::path service_binary_beside(const std::filesystem::path& executable) {
  const auto dir = executable.parent_path();
  // Installed: both in bin/. Build tree: build/host/lumora and build/service/lumora-service.
  for (const auto& candidate : {dir / "lumora-service", dir.parent_path() / "service" / "lumora-service"}) {
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return dir / "lumora-service";
}

std::expected<std::unique_ptr<LocalServiceProcess>, std::string> start_local_service_if_absent(
    const LocalServiceAddress& address, const std::filesystem::path& service_binary) {
  using namespace std::chrono_literals;
  // A null process in a success result: the caller has nothing to stop.
  if (local_service_answers(address, 300ms)) return nullptr;
  if (::access(service_binary.c_str(), X_OK) != 0) {
    return std::unexpected("找不到本地服务程序：" + service_binary.string());
  }

  const std::string host = bare_host(address.host);
  const std::string port = std::to_string(address.port);
  std::vector<std::string> args{service_binary.string(), "--listen", host, "--port", port};
  // argv points into the strings of args, which must stay alive and unchanged until execve.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // fork and exec rather than posix_spawn: the child asks the kernel for SIGTERM when the
  // window's process dies, so even a killed window leaves no service behind on the port. Only
  // async-signal-safe calls run between fork and exec.
  sigset_t none;
  // The empty mask is built before fork, so the child only has to install it.
  sigemptyset(&none);
  // Taken before fork so the child can tell whether its parent has already gone.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) return std::unexpected("启动本地服务失败：" + std::string(std::strerror(errno)));
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A parent that died before prctl took effect would never send the death signal, so the child
    // quits instead of running orphaned.
    if (::getppid() != parent) ::_exit(127);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(argv[0], argv.data(), environ);
    ::_exit(127);
  }

  // Owned before polling, so returning a time-out error destroys it and terminates the child.
  auto process = std::make_unique<LocalServiceProcess>(pid);
  const auto deadline = Clock::now() + 10s;
  while (Clock::now() < deadline) {
    if (local_service_answers(address, 200ms)) return process;
    if (child_exited(pid)) {
      // child_exited reaped it, so the destructor must neither signal nor wait on that pid.
      process->forget();  // already reaped
      return std::unexpected("本地服务启动后立即退出，请查看其输出");
    }
    std::this_thread::sleep_for(50ms);
  }
  return std::unexpected("本地服务未能在 10 秒内开始响应");
}

}  // namespace lumora::host
