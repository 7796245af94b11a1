#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace lumora::commands {

// A small pool of threads for blocking tasks. Threads start on demand, up to
// `max_threads`; queued tasks wait for a free one. Destruction asks running
// tasks to stop (through the token they receive), runs what is still queued
// with that stop already requested, and joins every thread.
class WorkerPool {
 public:
  using Task = std::function<void(std::stop_token)>;

  explicit WorkerPool(std::size_t max_threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void submit(Task task);

 private:
  void work();

  const std::size_t max_threads_;
  std::stop_source stop_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> queue_;
  std::size_t idle_ = 0;
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace lumora::commands
