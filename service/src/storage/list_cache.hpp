#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace lumora {

// Rendered JSON text of a user's list (e.g. every job), kept between reads because the client
// reloads all lists after each change. Every write to such a list calls invalidate(); a reader
// stores its text only when no invalidation happened while it was reading. At most
// `max_entries` lists are kept; the least recently read go first.
class ListCache {
 public:
  using Text = std::shared_ptr<const std::string>;

  struct Lookup {
    Text text;                 // set when cached
    std::uint64_t generation;  // pass to put() after reading the list afresh
  };

  explicit ListCache(std::size_t max_entries = 2048) : max_entries_(max_entries) {}

  Lookup get(std::string_view list, std::int64_t user_id);
  void put(std::string_view list, std::int64_t user_id, std::uint64_t generation, Text text);
  void invalidate(std::string_view list, std::int64_t user_id);
  void invalidate_user(std::int64_t user_id);
  std::size_t size();

 private:
  using Key = std::pair<std::string, std::int64_t>;
  struct Entry {
    std::uint64_t generation = 0;
    Text text;
    std::list<Key>::iterator use;
  };
  Entry& entry(std::string_view list, std::int64_t user_id);

  std::size_t max_entries_;
  std::mutex mutex_;
  // Generations come from one counter, so an entry dropped and made again never reuses the
  // generation a slow reader still holds.
  std::uint64_t counter_ = 0;
  std::map<Key, Entry, std::less<>> entries_;
  std::list<Key> recent_;  // most recently used first
};

}  // namespace lumora
