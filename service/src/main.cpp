#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <thread>

#include "admin_commands.hpp"
#include "app_context.hpp"
#include "service_config.hpp"
#include "service_server.hpp"

int main(int argc, char** argv) {
  using namespace lumora;
  std::vector<std::string> args(argv + 1, argv + argc);
  auto cl = parse_command_line(args);
  if (!cl) {
    std::cerr << cl.error() << "\n" << usage_text();
    return 2;
  }
  if (cl->show_help) {
    std::cout << usage_text();
    return 0;
  }
  if (cl->admin) return run_admin_command(cl->config, cl->admin_args, std::cout, std::cerr);

  // SIGINT/SIGTERM are taken by one waiting thread, which stops the server; every other
  // thread inherits the blocked mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  auto ctx = open_app_context(cl->config);
  if (!ctx) {
    std::cerr << ctx.error() << "\n";
    return 1;
  }
  ServiceServer server(**ctx);
  auto port = server.bind(cl->config.listen_address, cl->config.port);
  if (!port) {
    std::cerr << port.error() << "\n";
    return 1;
  }

  std::thread signal_waiter([&] {
    int sig = 0;
    sigwait(&stop_signals, &sig);
    server.stop();
  });

  std::cout << "Lumora service listening on " << server.base_url() << std::endl;
  bool clean = server.serve();
  // The loop can also end without a signal: send one so the waiter returns and can be joined
  // (if it already returned, the blocked signal just stays pending until exit).
  kill(getpid(), SIGTERM);
  signal_waiter.join();
  return clean ? 0 : 1;
}
