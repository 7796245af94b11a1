/*
 * Runs posted tasks one at a time, in posting order, on the single worker the constructor starts.
 * post queues a task under the mutex and wakes the worker; wait_idle blocks until the queue is
 * empty and no task is running.
 */
#include "background_tasks.hpp"

#include <exception>
#include <iostream>

namespace lumora {

BackgroundTasks::BackgroundTasks() : worker_([this] { run(); }) {}

BackgroundTasks::~BackgroundTasks() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void BackgroundTasks::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void BackgroundTasks::wait_idle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

void BackgroundTasks::run() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // The worker returns only when stopping is set and the queue is empty. Tasks queued before
      // shutdown still run.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
    }
    // A std::exception from a task is logged, and the worker goes on with the next task.
    try {
      task();
    } catch (const std::exception& e) {
      std::cerr << "后台任务失败：" << e.what() << std::endl;
    }
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
    }
    idle_.notify_all();
  }
}

}  // namespace lumora
