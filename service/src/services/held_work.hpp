#pragma once
#include <mutex>
#include <vector>

#include "storage/records/work_item_record.hpp"

namespace lumora {

// The queued pieces this instance is working on, so that a stop that cannot wait for them can
// hand them back to the queue rather than leave them held until their lease runs out.
class HeldWork {
 public:
  void add(const WorkItem& item) {
    std::lock_guard lock(mutex_);
    items_.push_back(item);
  }
  void remove(const WorkItem& item) {
    std::lock_guard lock(mutex_);
    std::erase_if(items_, [&](const WorkItem& held) { return held.id == item.id && held.ticket == item.ticket; });
  }
  std::vector<WorkItem> items() {
    std::lock_guard lock(mutex_);
    return items_;
  }

 private:
  std::mutex mutex_;
  std::vector<WorkItem> items_;
};

}  // namespace lumora
