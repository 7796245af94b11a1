#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::host {

// Command results on their way into the page. A reply carries only a one-time ticket; the page
// then fetches the bytes from the private origin at kTransferPath + ticket, as a binary
// response. That spares the 20 MB Base64 text a script-message reply would have to carry.
// Main thread only.
inline constexpr std::string_view kTransferPath = "/__transfer__/";

class TransferStash {
 public:
  // `ticket` must be unguessable (the caller draws it from the system's random source).
  void put(std::string ticket, std::vector<std::uint8_t> bytes);
  // Each ticket answers once.
  std::optional<std::vector<std::uint8_t>> take(std::string_view ticket);
  // The page that could claim them has gone.
  void clear() { waiting_.clear(); }
  std::size_t waiting() const { return waiting_.size(); }

 private:
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> waiting_;
};

}  // namespace lumora::host
