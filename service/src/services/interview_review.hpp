#pragma once
#include <cstdint>

#include "app_context.hpp"

namespace lumora {

// Called after `interviews/{id}/finish/` stored the transcript and duration and set the
// status to "reviewing". Writes `score`, `review` and status "completed", normally through
// ctx.background so that finish answers at once.
void on_interview_finished(AppContext& ctx, std::int64_t user_id, std::int64_t interview_id);

}  // namespace lumora
