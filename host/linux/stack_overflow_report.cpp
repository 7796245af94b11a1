#include "stack_overflow_report.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace lumora::host {

namespace {

// Room to run the handler after the thread's own stack is exhausted (at least the 20480
// bytes the report needs, and never below the system minimum).
constexpr std::size_t kReportStackBytes = 65536;

std::uintptr_t g_guard_low = 0;
std::uintptr_t g_guard_high = 0;
struct sigaction g_previous_segv {};
struct sigaction g_previous_bus {};

void report(int signal_number, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  if (address >= g_guard_low && address < g_guard_high) {
    static constexpr char kText[] = "\nthread 'main' has overflowed its stack\nfatal runtime error: stack overflow\n";
    [[maybe_unused]] const auto written = write(STDERR_FILENO, kText, sizeof kText - 1);
    std::abort();
  }
  // Not ours: hand the fault to whoever handled it before (or the default action).
  const struct sigaction& previous = signal_number == SIGSEGV ? g_previous_segv : g_previous_bus;
  if (previous.sa_flags & SA_SIGINFO && previous.sa_sigaction) {
    previous.sa_sigaction(signal_number, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler) {
    previous.sa_handler(signal_number);
    return;
  }
  signal(signal_number, SIG_DFL);  // the faulting instruction runs again and ends the process
}

}  // namespace

void install_stack_overflow_report() {
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    void* stack_low = nullptr;
    std::size_t stack_size = 0;
    pthread_attr_getstack(&attr, &stack_low, &stack_size);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    g_guard_high = reinterpret_cast<std::uintptr_t>(stack_low);
    g_guard_low = g_guard_high - page;
    pthread_attr_destroy(&attr);
  }

  stack_t alt{};
  const std::size_t size =
      kReportStackBytes > static_cast<std::size_t>(SIGSTKSZ) ? kReportStackBytes : static_cast<std::size_t>(SIGSTKSZ);
  alt.ss_sp = std::malloc(size);  // lives for the whole process
  alt.ss_size = size;
  if (!alt.ss_sp || sigaltstack(&alt, nullptr) != 0) return;

  struct sigaction action {};
  action.sa_sigaction = report;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, &g_previous_segv);
  sigaction(SIGBUS, &action, &g_previous_bus);
}

}  // namespace lumora::host
