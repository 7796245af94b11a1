#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace lumora {

// Slow follow-up work (reviews, picture text) runs on worker threads so answers return at once.
// Every task's work is recorded in the database before it is posted, so a task that never ran
// is found again at the next start: stopping finishes only the task that is running.
class BackgroundTasks {
 public:
  // Separate lanes so that one large picture cannot hold back every user's review.
  enum class Lane { reviews, documents };

  BackgroundTasks();
  ~BackgroundTasks();
  BackgroundTasks(const BackgroundTasks&) = delete;
  BackgroundTasks& operator=(const BackgroundTasks&) = delete;

  void post(Lane lane, std::function<void()> task);
  // Blocks until every task posted so far has run (tests use it).
  void wait_idle();
  // Drops what is queued and waits up to `grace` for the running tasks; false when one is
  // still running then (the caller may end the process: its work is found again at start).
  bool stop(std::chrono::milliseconds grace);

 private:
  struct Worker {
    std::deque<std::function<void()>> queue;
    bool busy = false;
    bool done = false;  // the thread has returned
    std::thread thread;
  };
  void run(Worker& worker);
  Worker& worker(Lane lane) { return lane == Lane::reviews ? reviews_ : documents_; }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable changed_;
  bool stopping_ = false;
  Worker reviews_;
  Worker documents_;
};

}  // namespace lumora
