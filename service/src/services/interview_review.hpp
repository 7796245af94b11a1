#pragma once
#include <cstdint>

#include "app_context.hpp"

namespace lumora {

// Called after `interviews/{id}/finish/` stored the transcript and duration and set the
// status to "reviewing". Writes `score`, `review` and status "completed", normally through
// a queued piece of background work so that finish answers at once.
void on_interview_finished(AppContext& ctx, std::int64_t user_id, std::int64_t interview_id);
// The review itself, as a background worker runs it; nothing when the interview is no longer
// waiting for one.
void review_interview_now(AppContext& ctx, std::int64_t user_id, std::int64_t interview_id);

}  // namespace lumora
