#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace lumora {

// Rendered JSON text of a user's list (e.g. every job), kept between reads because the client
// reloads all lists after each change. Every write to such a list calls invalidate(); a reader
// stores its text only when no invalidation happened while it was reading.
class ListCache {
 public:
  using Text = std::shared_ptr<const std::string>;

  struct Lookup {
    Text text;                 // set when cached
    std::uint64_t generation;  // pass to put() after reading the list afresh
  };

  Lookup get(std::string_view list, std::int64_t user_id);
  void put(std::string_view list, std::int64_t user_id, std::uint64_t generation, std::string text);
  void invalidate(std::string_view list, std::int64_t user_id);
  void invalidate_user(std::int64_t user_id);

 private:
  struct Entry {
    std::uint64_t generation = 0;
    Text text;
  };
  std::mutex mutex_;
  std::map<std::pair<std::string, std::int64_t>, Entry, std::less<>> entries_;
};

}  // namespace lumora
