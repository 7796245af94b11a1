/*
 * Keeps pending results in a mutex-guarded map from ticket to bytes. put replaces any entry under
 * the same ticket. take moves the bytes out and erases the entry, so a second take finds nothing.
 * clear drops every pending entry.
 */
#include "transfer_stash.hpp"

namespace lumora::host {

void TransferStash::put(std::string ticket, std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  waiting_.insert_or_assign(std::move(ticket), std::move(bytes));
}

std::optional<std::vector<std::uint8_t>> TransferStash::take(std::string_view ticket) {
  std::lock_guard lock(mutex_);
  const auto found = waiting_.find(ticket);
  if (found == waiting_.end()) return std::nullopt;
  std::vector<std::uint8_t> bytes = std::move(found->second);
  waiting_.erase(found);
  return bytes;
}

void TransferStash::clear() {
  std::lock_guard lock(mutex_);
  waiting_.clear();
}

}  // namespace lumora::host
