#include "concurrent_tasks.hpp"

namespace lumora::commands {

ConcurrentTasks::~ConcurrentTasks() {
  std::list<Running> running;
  {
    std::lock_guard lock(mutex_);
    running.swap(running_);
  }
  // Ask all first, so they wind down together rather than one after another.
  for (auto& task : running) task.thread.request_stop();
  running.clear();  // joins
}

void ConcurrentTasks::start(Task task) {
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::list<Running> done;
  std::lock_guard lock(mutex_);
  // Threads of finished tasks are joined here, so they never pile up.
  for (auto it = running_.begin(); it != running_.end();) {
    auto next = std::next(it);
    if (it->finished->load()) done.splice(done.end(), running_, it);
    it = next;
  }
  running_.push_back(Running{finished, std::jthread([task = std::move(task), finished](std::stop_token stop) {
                               task(stop);
                               finished->store(true);
                             })});
}

}  // namespace lumora::commands
