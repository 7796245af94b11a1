/*
 * Keeps rendered list texts in a least-recently-used cache keyed by list name and user id, with
 * one mutex guarding everything. entries_ holds each Entry together with an iterator into recent_,
 * the keys in order of use, so a hit moves to the front in constant time and eviction takes from
 * the back. put and note_version create entries through entry(); get and noted_version only look
 * them up.
 */
#include "storage/list_cache.hpp"

namespace lumora {

// Callers must already hold mutex_. A new entry starts with version and noted at -1 and no text.
// With max_entries_ at 0 the loop empties the cache, yet the new entry is still added, so one
// entry remains.
ListCache::Entry& ListCache::entry(std::string_view list, std::int64_t user_id) {
  Key key{std::string(list), user_id};
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    // splice relinks the node without invalidating any iterator, so the use iterators kept in
    // other entries stay valid.
    recent_.splice(recent_.begin(), recent_, it->second.use);
    return it->second;
  }
  while (entries_.size() >= max_entries_ && !recent_.empty()) {
    // The map entry is erased by the key at the back before pop_back destroys that key.
    entries_.erase(recent_.back());
    recent_.pop_back();
  }
  recent_.push_front(key);
  auto& e = entries_[std::move(key)];
  e.use = recent_.begin();
  return e;
}

ListCache::Text ListCache::get(std::string_view list, std::int64_t user_id, std::int64_t version) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(Key{std::string(list), user_id});
  // A version mismatch leaves the stale entry in place; a later put with a newer version
  // overwrites it.
  if (it == entries_.end() || it->second.version != version) return nullptr;
  recent_.splice(recent_.begin(), recent_, it->second.use);
  return it->second.text;
}

void ListCache::put(std::string_view list, std::int64_t user_id, std::int64_t version, Text text) {
  std::lock_guard lock(mutex_);
  auto& e = entry(list, user_id);
  // Example: with version 5 kept, a put of 4 is dropped and a put of 5 replaces the text. A
  // dropped put has still created or refreshed the entry through entry().
  if (version < e.version) return;
  e.version = version;
  e.text = std::move(text);
}

void ListCache::note_version(std::string_view list, std::int64_t user_id, std::int64_t version) {
  std::lock_guard lock(mutex_);
  auto& e = entry(list, user_id);
  if (version > e.noted) e.noted = version;
}

std::optional<std::int64_t> ListCache::noted_version(std::string_view list, std::int64_t user_id) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(Key{std::string(list), user_id});
  // Entries made only by put keep noted at -1 and report nothing.
  if (it == entries_.end() || it->second.noted < 0) return std::nullopt;
  return it->second.noted;
}

void ListCache::forget_user(std::int64_t user_id) {
  std::lock_guard lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->first.second == user_id) {
      // The recent_ node is unlinked through the stored iterator before erasing the entry that
      // holds it.
      recent_.erase(it->second.use);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

std::size_t ListCache::size() {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace lumora
