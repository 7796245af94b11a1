#pragma once
#include <memory>

#include "app_context.hpp"
#include "storage/records/work_item_record.hpp"

namespace lumora {

// Kinds of queued background work.
inline constexpr const char* kInterviewReviewWork = "interview_review";
inline constexpr const char* kResumeTextWork = "resume_text";

// The workers of this instance: one lane takes reviews, the other reads pictures and scans.
std::unique_ptr<BackgroundTasks> start_background_work(AppContext& ctx);

// Hands the pieces still being worked on back to the queue, for a stop that cannot wait for them.
void give_back_held_work(AppContext& ctx);

// Queues a piece of work in the database and tells this instance's workers.
void queue_background_work(AppContext& ctx, const char* kind, std::int64_t subject_id, std::int64_t user_id,
                           const Json& detail, bool again);

}  // namespace lumora
