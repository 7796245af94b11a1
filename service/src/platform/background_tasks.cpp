#include "platform/background_tasks.hpp"

#include <exception>
#include <iostream>

namespace lumora {

BackgroundTasks::BackgroundTasks() {
  reviews_.thread = std::thread([this] { run(reviews_); });
  documents_.thread = std::thread([this] { run(documents_); });
}

BackgroundTasks::~BackgroundTasks() {
  stop(std::chrono::hours(24));
  for (Worker* w : {&reviews_, &documents_}) {
    // A thread still busy after a short stop() was left to the process's end; joining it
    // here is what keeps the storage it uses alive until it returns.
    if (w->thread.joinable()) w->thread.join();
  }
}

void BackgroundTasks::post(Lane lane, std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    worker(lane).queue.push_back(std::move(task));
  }
  wake_.notify_all();
}

void BackgroundTasks::wait_idle() {
  std::unique_lock lock(mutex_);
  changed_.wait(
      lock, [&] { return reviews_.queue.empty() && !reviews_.busy && documents_.queue.empty() && !documents_.busy; });
}

bool BackgroundTasks::stop(std::chrono::milliseconds grace) {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  reviews_.queue.clear();
  documents_.queue.clear();
  wake_.notify_all();
  return changed_.wait_for(lock, grace, [&] { return reviews_.done && documents_.done; });
}

void BackgroundTasks::run(Worker& w) {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !w.queue.empty(); });
      if (stopping_ || w.queue.empty()) {
        w.done = true;
        changed_.notify_all();
        return;
      }
      task = std::move(w.queue.front());
      w.queue.pop_front();
      w.busy = true;
    }
    try {
      task();
    } catch (const std::exception& e) {
      std::cerr << "后台任务失败：" << e.what() << std::endl;
    } catch (...) {
      std::cerr << "后台任务失败：未知错误" << std::endl;
    }
    {
      std::lock_guard lock(mutex_);
      w.busy = false;
    }
    changed_.notify_all();
  }
}

}  // namespace lumora
