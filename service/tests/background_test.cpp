// Background work: separate lanes, a prompt stop, and work cut short picked up again at start.
#include <atomic>
#include <future>

#include "platform/background_tasks.hpp"
#include "services/pending_work.hpp"
#include "test_service.hpp"

namespace lumora::testing {
namespace {

using Lane = BackgroundTasks::Lane;

TEST(Background, ALongPictureDoesNotHoldBackReviews) {
  BackgroundTasks tasks;
  std::promise<void> release;
  auto released = release.get_future().share();
  tasks.post(Lane::documents, [released] { released.wait(); });
  std::promise<void> reviewed;
  tasks.post(Lane::reviews, [&] { reviewed.set_value(); });
  EXPECT_EQ(reviewed.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready);
  release.set_value();
  tasks.wait_idle();
}

TEST(Background, StopEndsAfterTheRunningTaskAndDropsTheQueue) {
  BackgroundTasks tasks;
  std::promise<void> release;
  auto released = release.get_future().share();
  std::atomic<bool> started{false}, queued_ran{false};
  tasks.post(Lane::reviews, [&, released] {
    started = true;
    released.wait();
  });
  tasks.post(Lane::reviews, [&] { queued_ran = true; });
  while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(tasks.stop(std::chrono::milliseconds(50)));  // still running
  release.set_value();
  EXPECT_TRUE(tasks.stop(std::chrono::seconds(5)));
  EXPECT_FALSE(queued_ran);
}

TEST(Background, AnyThrownValueLeavesTheWorkerRunning) {
  BackgroundTasks tasks;
  std::atomic<int> ran{0};
  tasks.post(Lane::reviews, [] { throw 42; });
  tasks.post(Lane::reviews, [] { throw std::runtime_error("失败"); });
  tasks.post(Lane::reviews, [&] { ++ran; });
  tasks.wait_idle();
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
  requeue_pending_work(s.ctx());
  s.ctx().background->wait_idle();
  auto list = s.call("GET", "interviews/", "", token).data();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["status"], "completed");
  EXPECT_TRUE(list[0]["review"].is_object());
}

}  // namespace
}  // namespace lumora::testing
