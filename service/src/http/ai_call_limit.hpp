#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>

#include "platform/clock.hpp"
#include "storage/database.hpp"

namespace lumora {

// AI calls in flight per user, counted in the database so that the limit holds across every
// instance of the service. Each call holds a request worker for as long as the provider takes,
// so one user's burst of slow calls must not leave other users waiting for a worker.
class AiCallLimit {
 public:
  // A call counts for at most `lease_seconds` (longer than any provider time-out), so the calls
  // of an instance that was killed stop counting by then.
  AiCallLimit(Database& db, Clock clock, int per_user, std::int64_t lease_seconds = 600)
      : db_(db), clock_(std::move(clock)), per_user_(per_user), lease_seconds_(lease_seconds) {}

  // Released when destroyed.
  class Slot {
   public:
    Slot(AiCallLimit& owner, std::int64_t call_id) : owner_(&owner), call_id_(call_id) {}
    Slot(Slot&& other) noexcept : owner_(other.owner_), call_id_(other.call_id_) { other.owner_ = nullptr; }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    Slot& operator=(Slot&&) = delete;
    ~Slot() {
      if (owner_) owner_->release(call_id_);
    }

   private:
    AiCallLimit* owner_;
    std::int64_t call_id_;
  };

  // A slot, or nothing when the user already has `per_user` calls running.
  std::optional<Slot> try_acquire(std::int64_t user);
  // Stops counting every call of this instance, for a stop that cannot wait for them.
  void release_all() noexcept;

 private:
  void release(std::int64_t call_id) noexcept;

  Database& db_;
  Clock clock_;
  int per_user_;
  std::int64_t lease_seconds_;
  std::mutex mutex_;
  std::set<std::int64_t> running_;
};

}  // namespace lumora
