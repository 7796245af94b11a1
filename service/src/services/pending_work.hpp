#pragma once
#include "app_context.hpp"

namespace lumora {

// Queues the background work that is waiting but not queued (records from before the queue
// existed): every interview still waiting for its review and every picture resume still waiting
// for its text. Called once at start; what is queued already is left as it is.
void requeue_pending_work(AppContext& ctx);

}  // namespace lumora
