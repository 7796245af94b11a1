/*
 * Runs this instance's background workers over the database work queue, one lane per kind of work,
 * and lets other code add work to that queue. take_one leases one item of a kind, records it in
 * held_work and keeps renewing the lease on a LeaseKeeper thread while the handler runs. It then
 * marks the item finished. give_back_held_work returns whatever is still recorded, and
 * queue_background_work writes a new item and wakes the workers when they exist.
 */
#include "services/background_work.hpp"

#include <condition_variable>
#include <iostream>
#include <stop_token>
#include <thread>

#include "services/interview_review.hpp"
#include "services/resume_text.hpp"

namespace lumora {

namespace {

using Handler = void (*)(AppContext&, const WorkItem&);

// Renews the lease of the piece being worked on, a third of the lease at a time, so that a long
// review is not taken up by another instance while this one is still on it.
class LeaseKeeper {
 public:
  // thread_ is declared after wake_, so the condition variable is built before the thread that
  // waits on it starts; item is copied into the lambda, but ctx must outlive the keeper.
  LeaseKeeper(AppContext& ctx, const WorkItem& item)
      : thread_([&ctx, item, this](const std::stop_token& stop) { keep(ctx, item, stop); }) {}

 private:
  void keep(AppContext& ctx, const WorkItem& item, const std::stop_token& stop) {
    const auto lease = ctx.config.work_lease_seconds;
    // One third of the lease: a 30 second lease is renewed every 10000 ms, so a single failed
    // renewal still leaves time for the next one.
    const auto every = std::chrono::milliseconds(lease * 1000 / 3);
    // The lock only serves condition_variable_any; the predicate is always false, so each wait
    // ends only by timeout or by a stop request.
    std::mutex mutex;
    std::unique_lock lock(mutex);
    while (!stop.stop_requested()) {
      wake_.wait_for(lock, stop, every, [] { return false; });
      if (stop.stop_requested()) break;
      try {
        // A failed renewal is only logged, and the loop tries again on the next round.
        extend_work(ctx.db->connection(), item, ctx.now() + lease);
      } catch (const std::exception& e) {
        std::cerr << "后台任务续期失败：" << e.what() << std::endl;
      }
    }
  }
  std::condition_variable_any wake_;
  std::jthread thread_;  // last: stopped and joined before the rest goes
};

// Returns whether an item was taken. If the handler throws, finish_work is skipped and the
// exception reaches the caller, while Forget still drops the item from held_work.
bool take_one(AppContext& ctx, const char* kind, Handler handler) {
  const auto now = ctx.now();
  auto item = take_work(ctx.db->connection(), kind, now, now + ctx.config.work_lease_seconds);
  if (!item) return false;
  ctx.held_work->add(*item);
  struct Forget {
    AppContext& ctx;
    const WorkItem& item;
    ~Forget() { ctx.held_work->remove(item); }
  } forget{ctx, *item};
  {
    // The inner scope stops and joins the keeper before finish_work, so no renewal runs during or
    // after finishing.
    LeaseKeeper keeper(ctx, *item);
    handler(ctx, *item);
  }
  finish_work(ctx.db->connection(), *item);
  return true;
}

void review(AppContext& ctx, const WorkItem& item) { review_interview_now(ctx, item.user_id, item.subject_id); }

void read_text(AppContext& ctx, const WorkItem& item) {
  const ResumeFileRef ref{item.user_id, item.subject_id, item.detail.value("stored_name", "")};
  read_text_now(ctx, ref, item.detail.value("file_type", ""));
}

}  // namespace

std::unique_ptr<BackgroundTasks> start_background_work(AppContext& ctx) {
  std::vector<BackgroundTasks::TakeOne> lanes = {
      [&ctx] { return take_one(ctx, kInterviewReviewWork, review); },
      [&ctx] { return take_one(ctx, kResumeTextWork, read_text); },
  };
  return std::make_unique<BackgroundTasks>(std::move(lanes), std::chrono::seconds(1));
}

// items() returns a copy, so this works on a snapshot; one failed release is logged and the rest
// are still tried.
void give_back_held_work(AppContext& ctx) {
  for (const auto& item : ctx.held_work->items()) {
    try {
      release_work(ctx.db->connection(), item);
    } catch (const std::exception& e) {
      std::cerr << "后台任务未能交回队列：" << e.what() << std::endl;
    }
  }
}

void queue_background_work(AppContext& ctx, const char* kind, std::int64_t subject_id, std::int64_t user_id,
                           const Json& detail, bool again) {
  queue_work(ctx.db->connection(), kind, subject_id, user_id, detail, ctx.now(), again);
  // With no workers yet, as at start, the item is only written to the database.
  if (ctx.background) ctx.background->nudge();
}

}  // namespace lumora
