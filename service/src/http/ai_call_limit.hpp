#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace lumora {

// AI calls in flight per user. Each holds a request worker for as long as the provider takes,
// so one user's burst of slow calls must not leave other users waiting for a worker.
class AiCallLimit {
 public:
  explicit AiCallLimit(int per_user) : per_user_(per_user) {}

  // Released when destroyed.
  class Slot {
   public:
    Slot(AiCallLimit& owner, std::int64_t user) : owner_(&owner), user_(user) {}
    Slot(Slot&& other) noexcept : owner_(other.owner_), user_(other.user_) { other.owner_ = nullptr; }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    Slot& operator=(Slot&&) = delete;
    ~Slot() {
      if (owner_) owner_->release(user_);
    }

   private:
    AiCallLimit* owner_;
    std::int64_t user_;
  };

  // A slot, or nothing when the user already has `per_user` calls running.
  std::optional<Slot> try_acquire(std::int64_t user) {
    std::lock_guard lock(mutex_);
    int& n = running_[user];
    if (n >= per_user_) return std::nullopt;
    ++n;
    return std::optional<Slot>(std::in_place, *this, user);
  }

 private:
  void release(std::int64_t user) {
    std::lock_guard lock(mutex_);
    auto it = running_.find(user);
    if (it != running_.end() && --it->second <= 0) running_.erase(it);
  }

  int per_user_;
  std::mutex mutex_;
  std::map<std::int64_t, int> running_;
};

}  // namespace lumora
