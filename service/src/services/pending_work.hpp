#pragma once
#include "app_context.hpp"

namespace lumora {

// Queues again the background work a crash or stop cut short: every interview still waiting
// for its review and every picture resume still waiting for its text. Called once at start.
void requeue_pending_work(AppContext& ctx);

}  // namespace lumora
