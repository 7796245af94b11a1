#include "platform/background_tasks.hpp"

#include <exception>
#include <iostream>

namespace lumora {

BackgroundTasks::BackgroundTasks(std::vector<TakeOne> lanes, std::chrono::milliseconds poll) : poll_(poll) {
  for (auto& take_one : lanes) {
    auto lane = std::make_unique<Lane>();
    lane->take_one = std::move(take_one);
    lanes_.push_back(std::move(lane));
  }
  for (auto& lane : lanes_) lane->thread = std::thread([this, l = lane.get()] { run(*l); });
}

BackgroundTasks::~BackgroundTasks() {
  stop(std::chrono::hours(24));
  // A thread still busy after a short stop() was left to the process's end; joining it here is
  // what keeps the storage it uses alive until it returns.
  for (auto& lane : lanes_)
    if (lane->thread.joinable()) lane->thread.join();
}

void BackgroundTasks::nudge() {
  {
    std::lock_guard lock(mutex_);
    ++nudges_;
  }
  wake_.notify_all();
}

bool BackgroundTasks::all_idle_since(std::uint64_t nudge) const {
  for (const auto& lane : lanes_)
    if (!lane->done && (lane->busy || lane->found_empty < nudge)) return false;
  return true;
}

void BackgroundTasks::wait_idle() {
  std::unique_lock lock(mutex_);
  const auto nudge = ++nudges_;
  wake_.notify_all();
  changed_.wait(lock, [&] { return stopping_ || all_idle_since(nudge); });
}

bool BackgroundTasks::stop(std::chrono::milliseconds grace) {
  std::unique_lock lock(mutex_);
  stopping_ = true;
  wake_.notify_all();
  return changed_.wait_for(lock, grace, [&] {
    for (const auto& lane : lanes_)
      if (lane->busy) return false;
    return true;
  });
}

void BackgroundTasks::run(Lane& lane) {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const auto seen = nudges_;
    lane.busy = true;
    lock.unlock();
    bool found = false;
    try {
      found = lane.take_one();
    } catch (const std::exception& e) {
      // The piece stays queued and is tried again once its lease runs out.
      std::cerr << "后台任务失败：" << e.what() << std::endl;
    } catch (...) {
      std::cerr << "后台任务失败" << std::endl;
    }
    lock.lock();
    lane.busy = false;
    if (!found) lane.found_empty = seen;
    changed_.notify_all();
    if (!found) wake_.wait_for(lock, poll_, [&] { return stopping_ || nudges_ != seen; });
  }
  lane.done = true;
  changed_.notify_all();
}

}  // namespace lumora
