/*
 * Runs bubblewrap once, around a program that does nothing and with the namespaces WebKit's
 * sandbox needs, and turns the outcome into a reason the sandbox cannot be used, or none. The
 * check runs on a std::async thread that the first call to running_probe starts.
 * begin_web_sandbox_probe only starts it, while web_sandbox_unavailable blocks until it has
 * finished. The function-local static is initialised once, so the probe runs at most once per
 * process and every caller shares its result.
 */
#include "sandbox_probe.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

extern char** environ;

namespace lumora::host {

namespace {
// Where WebKit looks for it.
constexpr const char* kBubblewrap = "/usr/bin/bwrap";

std::optional<std::string> probe_web_sandbox() {
  if (::access(kBubblewrap, X_OK) != 0) return std::string("未安装 bubblewrap");
  // The namespaces WebKit asks for, around a program that does nothing.
  const char* argv[] = {kBubblewrap, "--ro-bind", "/", "/", "--unshare-all", "--die-with-parent", "/bin/true", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::string("无法启动 bubblewrap");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int status = 0;
  // Polls every 5 ms instead of blocking in waitpid, so a bubblewrap that hangs is killed after 3
  // seconds; the blocking waitpid after the kill reaps it so no zombie stays behind.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return std::string("bubblewrap 无响应");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A death by signal or any nonzero exit, such as bwrap refusing to create a namespace, counts as
  // unavailable.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::string("系统不允许创建沙箱所需的命名空间");
  return std::nullopt;
}

std::shared_future<std::optional<std::string>>& running_probe() {
  static std::shared_future<std::optional<std::string>> probe =
      std::async(std::launch::async, probe_web_sandbox).share();
  return probe;
}

}  // namespace

std::optional<std::string> web_sandbox_unavailable() { return running_probe().get(); }

void begin_web_sandbox_probe() { (void)running_probe(); }

}  // namespace lumora::host
