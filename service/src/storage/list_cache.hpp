#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace lumora {

// Rendered JSON text of a user's list (e.g. every job), kept between reads because the client
// reloads all lists after each change. Each text is kept under the list's version as the
// database had it before the list was read; every write to the list raises that version in the
// same transaction, on whichever instance of the service it happens, so a text is only given
// out while nothing has changed since. At most `max_entries` lists are kept; the least recently
// read go first.
class ListCache {
 public:
  using Text = std::shared_ptr<const std::string>;

  explicit ListCache(std::size_t max_entries = 2048) : max_entries_(max_entries) {}

  // The text kept for exactly this version, or nothing.
  Text get(std::string_view list, std::int64_t user_id, std::int64_t version);
  // Keeps `text` as read after seeing `version`; an older version never replaces a newer one.
  void put(std::string_view list, std::int64_t user_id, std::int64_t version, Text text);
  // With the SQLite file every write is this process's own, so the version its writers left is
  // the database's and need not be read back for every list (kept only ever rising).
  void note_version(std::string_view list, std::int64_t user_id, std::int64_t version);
  std::optional<std::int64_t> noted_version(std::string_view list, std::int64_t user_id);
  void forget_user(std::int64_t user_id);
  std::size_t size();

 private:
  using Key = std::pair<std::string, std::int64_t>;
  struct Entry {
    std::int64_t version = -1;
    std::int64_t noted = -1;  // -1: none
    Text text;
    std::list<Key>::iterator use;
  };
  Entry& entry(std::string_view list, std::int64_t user_id);

  std::size_t max_entries_;
  std::mutex mutex_;
  std::map<Key, Entry, std::less<>> entries_;
  std::list<Key> recent_;  // most recently used first
};

}  // namespace lumora
