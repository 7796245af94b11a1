#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

namespace lumora::commands {

// Blocking tasks that run at the same time, each on its own thread and sharing
// nothing, so a slow one never holds up another. Destruction asks every running
// task to stop (through the token it receives) and waits for all of them.
class ConcurrentTasks {
 public:
  using Task = std::function<void(std::stop_token)>;

  ConcurrentTasks() = default;
  ~ConcurrentTasks();
  ConcurrentTasks(const ConcurrentTasks&) = delete;
  ConcurrentTasks& operator=(const ConcurrentTasks&) = delete;

  void start(Task task);

 private:
  struct Running {
    std::shared_ptr<std::atomic<bool>> finished;
    std::jthread thread;
  };

  std::mutex mutex_;
  std::list<Running> running_;
};

}  // namespace lumora::commands
