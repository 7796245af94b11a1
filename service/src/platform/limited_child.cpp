#include "platform/limited_child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lumora {

namespace {

class OwnedFd {
 public:
  explicit OwnedFd(int fd = -1) : fd_(fd) {}
  ~OwnedFd() { reset(); }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Only async-signal-safe calls between fork and exec: the service has many threads, and a lock
// another thread held at the fork stays held in the child.
[[noreturn]] void become_child(char* const* argv, int output_fd, const ChildLimits& limits) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // Nothing in, and the child's own complaints (a hostile file can make many) go nowhere.
  const int null_fd = ::open("/dev/null", O_RDWR);
  if (null_fd >= 0) {
    ::dup2(null_fd, STDIN_FILENO);
    ::dup2(null_fd, STDERR_FILENO);
  }
  ::dup2(output_fd, STDOUT_FILENO);
  const rlimit cpu{limits.cpu_seconds, limits.cpu_seconds + 1};
  const rlimit memory{limits.address_space_bytes, limits.address_space_bytes};
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CPU, &cpu);
  ::setrlimit(RLIMIT_AS, &memory);
  ::setrlimit(RLIMIT_CORE, &no_core);
  // The signal mask is inherited: the service blocks its stop signals in every thread.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::execv(argv[0], argv);
  ::_exit(127);
}

}  // namespace

std::expected<ChildOutcome, std::string> run_limited_child(const std::vector<std::string>& argv,
                                                           const ChildLimits& limits) {
  if (argv.empty()) return std::unexpected(std::string("没有要运行的程序"));
  std::vector<std::string> owned(argv);
  std::vector<char*> args;
  for (auto& arg : owned) args.push_back(arg.data());
  args.push_back(nullptr);

  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return std::unexpected(std::string("无法创建子进程管道：") + std::strerror(errno));
  OwnedFd read_end(ends[0]);
  OwnedFd write_end(ends[1]);

  const pid_t pid = ::fork();
  if (pid < 0) return std::unexpected(std::string("无法启动子进程：") + std::strerror(errno));
  if (pid == 0) become_child(args.data(), write_end.get(), limits);
  write_end.reset();

  ChildOutcome outcome;
  bool over_limit = false;
  const auto deadline = std::chrono::steady_clock::now() + limits.wall;
  char buffer[64 * 1024];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      over_limit = true;
      break;
    }
    pollfd watch{read_end.get(), POLLIN, 0};
    const int ready = ::poll(&watch, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t got = ::read(read_end.get(), buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) break;  // the child closed its output: it has ended or is about to
    if (outcome.output.size() + static_cast<std::size_t>(got) > limits.max_output_bytes) {
      over_limit = true;
      break;
    }
    outcome.output.append(buffer, static_cast<std::size_t>(got));
  }
  if (over_limit) ::kill(pid, SIGKILL);
  read_end.reset();

  int status = 0;
  // A child that closed its output early but keeps running is held to the same deadline.
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return std::unexpected(std::string("子进程状态未知"));
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      over_limit = true;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    ::usleep(5'000);
  }
  if (over_limit) {
    outcome.output.clear();
    return outcome;
  }
  outcome.finished = WIFEXITED(status);
  outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace lumora
