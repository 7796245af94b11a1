// Background work: separate lanes, a prompt stop, and work cut short picked up again at start.
#include <atomic>
#include <deque>
#include <future>
#include <mutex>

#include "platform/background_tasks.hpp"
#include "services/pending_work.hpp"
#include "test_service.hpp"

namespace lumora::testing {
namespace {

// Lanes over in-memory queues stand for the database's: each takes its own queue's next task.
class Lanes {
 public:
  // One deque per lane index; all queues share the single mutex_.
  explicit Lanes(std::size_t count) : queues_(count) {}
  // Builds the TakeOne for one lane. It pops that queue's front under the lock, runs the task only
  // after the lock is released, and returns false when the queue was empty. Running outside the
  // lock means a blocked task does not hold up post or the other lanes.
  BackgroundTasks::TakeOne lane(std::size_t index) {
    return [this, index] {
      std::function<void()> task;
      {
        std::lock_guard lock(mutex_);
        if (queues_[index].empty()) return false;
        task = std::move(queues_[index].front());
        queues_[index].pop_front();
      }
      task();
      return true;
    };
  }
  // Adds a task without waking BackgroundTasks; the tests either call nudge or rely on the poll
  // period.
  void post(std::size_t index, std::function<void()> task) {
    std::lock_guard lock(mutex_);
    queues_[index].push_back(std::move(task));
  }

 private:
  std::mutex mutex_;
  std::vector<std::deque<std::function<void()>>> queues_;
};

// Lane indexes, in the same order the lanes are passed to BackgroundTasks.
constexpr std::size_t kReviews = 0, kDocuments = 1;

TEST(Background, ALongPictureDoesNotHoldBackReviews) {
  Lanes queues(2);
  // With a 60 s poll period, only the nudge can start the work within the test's 5 s wait.
  BackgroundTasks tasks({queues.lane(kReviews), queues.lane(kDocuments)}, std::chrono::seconds(60));
  std::promise<void> release;
  auto released = release.get_future().share();
  // The document task blocks until release is set, occupying its lane.
  queues.post(kDocuments, [released] { released.wait(); });
  std::promise<void> reviewed;
  queues.post(kReviews, [&] { reviewed.set_value(); });
  tasks.nudge();
  // The review must complete within 5 s while the document task is still blocked.
  EXPECT_EQ(reviewed.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  // The blocked task has to end first, or wait_idle would not return.
  release.set_value();
  tasks.wait_idle();
}

TEST(Background, WorkQueuedWithoutANudgeIsFoundAtTheNextPoll) {
  Lanes queues(1);
  // No nudge here: with a 20 ms poll the worker finds the task on its own, well within the 5 s
  // wait.
  BackgroundTasks tasks({queues.lane(0)}, std::chrono::milliseconds(20));
  std::promise<void> ran;
  queues.post(0, [&] { ran.set_value(); });  // as another instance queues it
  EXPECT_EQ(ran.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
}

TEST(Background, StopEndsAfterTheRunningTaskAndTakesNoMore) {
  Lanes queues(1);
  BackgroundTasks tasks({queues.lane(0)}, std::chrono::seconds(60));
  std::promise<void> release;
  auto released = release.get_future().share();
  std::atomic<bool> started{false}, queued_ran{false};
  queues.post(0, [&, released] {
    started = true;
    released.wait();
  });
  queues.post(0, [&] { queued_ran = true; });
  tasks.nudge();
  while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // stop returns false when the running task has not ended within the given time.
  EXPECT_FALSE(tasks.stop(std::chrono::milliseconds(50)));  // still running
  release.set_value();
  // Once released, stop completes, and the second queued task is never taken.
  EXPECT_TRUE(tasks.stop(std::chrono::seconds(5)));
  EXPECT_FALSE(queued_ran);
}

TEST(Background, AnyThrownValueLeavesTheWorkerRunning) {
  Lanes queues(1);
  BackgroundTasks tasks({queues.lane(0)}, std::chrono::seconds(60));
  std::atomic<int> ran{0};
  // 42 is not a std::exception, so the worker has to survive any thrown value, not only
  // exceptions.
  queues.post(0, [] { throw 42; });
  queues.post(0, [] { throw std::runtime_error("失败"); });
  queues.post(0, [&] { ++ran; });
  // A throw counts as "nothing found" for that look; the next looks take the rest.
  for (int i = 0; i < 3 && ran == 0; ++i) tasks.wait_idle();
  EXPECT_EQ(ran, 1);
}

TEST(Background, StartQueuesAgainAReviewThatWasCutShort) {
  TestService s;
  auto token = s.sign_in("13800000031");
  auto job =
      s.call("POST", "jobs/", Json{{"title", "数据分析师"}, {"jd_text", "负责经营分析，熟悉 SQL"}}, token).data();
  auto interview = s.call("POST", "interviews/", Json{{"job", job["id"]}, {"interview_type", "text"}}, token).data();
  const auto id = interview["id"].get<std::int64_t>();
  // As a crash leaves it: finished and waiting, with no task in any queue.
  {
    // The direct UPDATE puts the interview into reviewing with a transcript, bypassing the route
    // that would queue the review.
    auto db = s.ctx().db->connection();
    db.prepare(
          "UPDATE interviews SET status = 'reviewing', finished_at = ?, duration_seconds = 300, transcript = ? "
          "WHERE id = ?")
        .bind_all(s.now(),
                  Json::array({Json{{"role", "assistant"}, {"content", "请介绍一个你做过的分析项目。"}},
                               Json{{"role", "user"},
                                    {"content", "我用 SQL 分析了用户留存，发现次日留存下降，推动改版后提升了 5%。"}}})
                      .dump(),
                  id)
        .run();
  }
  // requeue_pending_work finds the reviewing interview and queues it again; wait_idle lets the
  // review finish before the list is read.
  requeue_pending_work(s.ctx());
  s.ctx().background->wait_idle();
  auto list = s.call("GET", "interviews/", "", token).data();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["status"], "completed");
  // A stored review object shows the requeued task ran the whole review.
  EXPECT_TRUE(list[0]["review"].is_object());
}

}  // namespace
}  // namespace lumora::testing
