/*
 * Limits each user's concurrent AI calls by recording every call in the database with a lease. It
 * also keeps the ids this process holds, so they can be ended together.
 */
#include "http/ai_call_limit.hpp"

#include <iostream>

#include "storage/records/ai_call_record.hpp"

namespace lumora {

std::optional<AiCallLimit::Slot> AiCallLimit::try_acquire(std::int64_t user) {
  const auto now = clock_();
  auto id = start_ai_call(db_.connection(), user, per_user_, now, now + lease_seconds_);
  // When the database gives no call id, no slot is returned.
  if (!id) return std::nullopt;
  {
    std::lock_guard lock(mutex_);
    running_.insert(*id);
  }
  return std::optional<Slot>(std::in_place, *this, *id);
}

void AiCallLimit::release_all() noexcept {
  std::set<std::int64_t> running;
  {
    std::lock_guard lock(mutex_);
    // Swapping the set out under the lock lets each release take the lock itself and reach the
    // database without holding it.
    running.swap(running_);
  }
  for (const auto id : running) release(id);
}

void AiCallLimit::release(std::int64_t call_id) noexcept {
  {
    std::lock_guard lock(mutex_);
    running_.erase(call_id);
  }
  try {
    end_ai_call(db_.connection(), call_id);
  } catch (const std::exception& e) {
    // The call then counts until its lease runs out; the answer itself is not affected.
    std::cerr << "AI 调用记录未能结束：" << e.what() << std::endl;
  }
}

}  // namespace lumora
