#pragma once
#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace lumora {

// Users whose row was seen to exist, so that every signed-in request need not look them up.
// Accounts are only removed through this process (delete_account), which calls forget().
class KnownUsers {
 public:
  bool contains(std::int64_t user_id) {
    std::lock_guard lock(mutex_);
    return ids_.contains(user_id);
  }
  // A lookup that raced with a removal must not bring the id back.
  void add(std::int64_t user_id) {
    std::lock_guard lock(mutex_);
    if (!removed_.contains(user_id)) ids_.insert(user_id);
  }
  // Ids are never reused (AUTOINCREMENT), so a removed id stays removed.
  void forget(std::int64_t user_id) {
    std::lock_guard lock(mutex_);
    ids_.erase(user_id);
    removed_.insert(user_id);
  }

 private:
  std::mutex mutex_;
  std::unordered_set<std::int64_t> ids_;
  std::unordered_set<std::int64_t> removed_;
};

}  // namespace lumora
