#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lumora {

// Slow follow-up work (reviews, picture text) runs on worker threads so answers return at once.
// The work itself is kept elsewhere (a queue in the database that every instance of the service
// takes from); each lane asks for one piece at a time, at once when nudged and otherwise every
// `poll`, so work queued by another instance, or left by one that was killed, is found too.
class BackgroundTasks {
 public:
  // Runs one piece of waiting work; false when there was none.
  using TakeOne = std::function<bool()>;

  // One thread per lane, so that one large picture cannot hold back every user's review.
  BackgroundTasks(std::vector<TakeOne> lanes, std::chrono::milliseconds poll);
  ~BackgroundTasks();
  BackgroundTasks(const BackgroundTasks&) = delete;
  BackgroundTasks& operator=(const BackgroundTasks&) = delete;

  // Work was queued: every lane looks now rather than at its next poll.
  void nudge();
  // Blocks until every lane has looked since this call and found nothing (tests use it).
  void wait_idle();
  // Stops asking for work and waits up to `grace` for the pieces running; false when one is
  // still running then (the caller may end the process: its work stays queued).
  bool stop(std::chrono::milliseconds grace);

 private:
  struct Lane {
    TakeOne take_one;
    bool busy = false;
    bool done = false;              // the thread has returned
    std::uint64_t found_empty = 0;  // the last nudge after which it found nothing
    std::thread thread;
  };
  void run(Lane& lane);
  bool all_idle_since(std::uint64_t nudge) const;

  std::chrono::milliseconds poll_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::uint64_t nudges_ = 1;
  std::vector<std::unique_ptr<Lane>> lanes_;
};

}  // namespace lumora
