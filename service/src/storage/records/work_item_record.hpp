#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "http/api_error.hpp"
#include "storage/database.hpp"

namespace lumora {

// A piece of background work as queued in the database: what to do (`kind`), to which record
// (`subject_id`) of which user. `ticket` changes whenever the piece is queued again, so a worker
// that finished an older request does not take the newer one off the queue.
struct WorkItem {
  std::int64_t id = 0;
  std::string kind;
  std::int64_t subject_id = 0;
  std::int64_t user_id = 0;
  Json detail;
  std::int64_t ticket = 0;
};

// Queues a piece unless the same one is already queued. With `again`, a piece already queued
// (even one being worked on) is made new: free to take at once, with a new ticket and detail.
void queue_work(const Database::Lease& db, const std::string& kind, std::int64_t subject_id, std::int64_t user_id,
                const Json& detail, std::int64_t now, bool again);
// Takes the oldest piece of this kind that nobody holds (or whose holder's lease ran out) and
// holds it until `lease_until`. Instances take from the queue at once without waiting for
// each other.
std::optional<WorkItem> take_work(const Database::Lease& db, const std::string& kind, std::int64_t now,
                                  std::int64_t lease_until);
// Holds a piece longer while it is still being worked on.
void extend_work(const Database::Lease& db, const WorkItem& item, std::int64_t lease_until);
// Lets any instance take a piece at once (its holder is stopping without finishing it).
void release_work(const Database::Lease& db, const WorkItem& item);
// Removes a piece that was done, unless it was queued again meanwhile.
void finish_work(const Database::Lease& db, const WorkItem& item);

}  // namespace lumora
