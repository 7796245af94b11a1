#include "storage/list_cache.hpp"

namespace lumora {

ListCache::Entry& ListCache::entry(std::string_view list, std::int64_t user_id) {
  Key key{std::string(list), user_id};
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    recent_.splice(recent_.begin(), recent_, it->second.use);
    return it->second;
  }
  while (entries_.size() >= max_entries_ && !recent_.empty()) {
    entries_.erase(recent_.back());
    recent_.pop_back();
  }
  recent_.push_front(key);
  auto& e = entries_[std::move(key)];
  e.generation = counter_;
  e.use = recent_.begin();
  return e;
}

ListCache::Lookup ListCache::get(std::string_view list, std::int64_t user_id) {
  std::lock_guard lock(mutex_);
  auto& e = entry(list, user_id);
  return {e.text, e.generation};
}

void ListCache::put(std::string_view list, std::int64_t user_id, std::uint64_t generation, Text text) {
  std::lock_guard lock(mutex_);
  auto& e = entry(list, user_id);
  if (e.generation == generation) e.text = std::move(text);
}

void ListCache::invalidate(std::string_view list, std::int64_t user_id) {
  std::lock_guard lock(mutex_);
  auto& e = entry(list, user_id);
  e.generation = ++counter_;
  e.text.reset();
}

void ListCache::invalidate_user(std::int64_t user_id) {
  std::lock_guard lock(mutex_);
  ++counter_;
  for (auto& [key, e] : entries_) {
    if (key.second == user_id) {
      e.generation = counter_;
      e.text.reset();
    }
  }
}

std::size_t ListCache::size() {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace lumora
