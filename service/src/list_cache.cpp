/*
 * Caches rendered list text per list name and user, guarded by one mutex. Each invalidate raises
 * the entry's generation, and put stores text only if the generation a reader got from get is
 * unchanged. For example, get returns generation 3, a write invalidates and makes it 4, and put
 * with 3 then stores nothing.
 */
#include "list_cache.hpp"

namespace lumora {

// A first lookup creates an empty entry with generation 0.
ListCache::Lookup ListCache::get(std::string_view list, std::int64_t user_id) {
  std::lock_guard lock(mutex_);
  auto& e = entries_[{std::string(list), user_id}];
  return {e.text, e.generation};
}

void ListCache::put(std::string_view list, std::int64_t user_id, std::uint64_t generation, std::string text) {
  std::lock_guard lock(mutex_);
  auto& e = entries_[{std::string(list), user_id}];
  if (e.generation == generation) e.text = std::make_shared<const std::string>(std::move(text));
}

void ListCache::invalidate(std::string_view list, std::int64_t user_id) {
  std::lock_guard lock(mutex_);
  auto& e = entries_[{std::string(list), user_id}];
  ++e.generation;
  e.text.reset();
}

void ListCache::invalidate_user(std::int64_t user_id) {
  std::lock_guard lock(mutex_);
  for (auto& [key, e] : entries_) {
    if (key.second == user_id) {
      ++e.generation;
      e.text.reset();
    }
  }
}

}  // namespace lumora
