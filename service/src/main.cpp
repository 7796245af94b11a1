#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app_context.hpp"
#include "http/service_server.hpp"
#include "platform/document_reader.hpp"
#include "platform/service_config.hpp"
#include "services/admin_commands.hpp"
#include "services/ai_services.hpp"
#include "services/background_work.hpp"
#include "services/pending_work.hpp"

int main(int argc, char** argv) {
  using namespace lumora;
  std::vector<std::string> args(argv + 1, argv + argc);
  // The service starts itself this way to read an uploaded file under limits.
  if (!args.empty() && args[0] == kDocumentReaderCommand)
    return run_document_reader(std::vector<std::string>(args.begin() + 1, args.end()));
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

  std::atomic<bool> stopped{false};
  std::thread signal_waiter([&] {
    int sig = 0;
    sigwait(&stop_signals, &sig);
    server.stop();
    // Requests still running (a slow AI call) and the running background task get a few
    // seconds; whatever they did not finish is recorded and picked up at the next start.
    for (int i = 0; i < 50 && !stopped; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!stopped) {
      std::cerr << "停止超时，未完成的工作将在下次启动时继续" << std::endl;
      give_back_held_work(**ctx);
      (*ctx)->ai_calls->release_all();
      std::_Exit(0);
    }
  });

  // The engines and the voice are made once, before the first request needs them.
  ai_services(**ctx);
  // Reviews and picture text cut short by a crash or stop go back on their queues.
  requeue_pending_work(**ctx);
  std::cout << "Lumora service listening on " << server.base_url() << std::endl;
  bool clean = server.serve();
  // Queued background work stays recorded; only the running task is waited for, briefly: a
  // task cut off here is found again at the next start.
  if (!(*ctx)->background->stop(std::chrono::seconds(3))) {
    std::cerr << "后台任务未在停止时限内结束，将在下次启动时继续" << std::endl;
    give_back_held_work(**ctx);
    (*ctx)->ai_calls->release_all();
    std::_Exit(clean ? 0 : 1);
  }
  stopped = true;
  // The loop can also end without a signal: send one so the waiter returns and can be joined
  // (if it already returned, the blocked signal just stays pending until exit).
  kill(getpid(), SIGTERM);
  signal_waiter.join();
  return clean ? 0 : 1;
}
