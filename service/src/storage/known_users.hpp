#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace lumora {

// Users whose row was seen to exist, with their current token generation, so that every
// signed-in request need not look them up. With the SQLite file, accounts are removed and
// sessions ended only through this process (delete_account, logout), which update it. With a
// database shared by several instances another one may do either at any time, so nothing is
// kept (`enabled` false) and every request looks the user up.
class KnownUsers {
 public:
  explicit KnownUsers(bool enabled = true) : enabled_(enabled) {}

  std::optional<std::int64_t> generation(std::int64_t user_id) {
    if (!enabled_) return std::nullopt;
    std::lock_guard lock(mutex_);
    auto it = generations_.find(user_id);
    if (it == generations_.end()) return std::nullopt;
    return it->second;
  }
  // A lookup that raced with a removal must not bring the id back, nor an older generation.
  void add(std::int64_t user_id, std::int64_t generation) {
    if (!enabled_) return;
    std::lock_guard lock(mutex_);
    if (removed_.contains(user_id)) return;
    auto [it, inserted] = generations_.emplace(user_id, generation);
    if (!inserted && it->second < generation) it->second = generation;
  }
  // Ids are never reused (AUTOINCREMENT), so a removed id stays removed.
  void forget(std::int64_t user_id) {
    std::lock_guard lock(mutex_);
    generations_.erase(user_id);
    removed_.insert(user_id);
  }

 private:
  const bool enabled_;
  std::mutex mutex_;
  std::unordered_map<std::int64_t, std::int64_t> generations_;
  std::unordered_set<std::int64_t> removed_;
};

}  // namespace lumora
