#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::host {

// Command results on their way into the page where the page extension (host/linux/page_extension)
// cannot take them. A reply carries only the address of a one-time ticket; the page then
// fetches the bytes as one binary response (from the host's loopback transfer server, or from
// the private origin at kTransferPath + ticket when that server could not start). That spares
// the 20 MB Base64 text a script-message reply would have to carry.
// Filled on the main thread, emptied from the transfer server's threads as well.
inline constexpr std::string_view kTransferPath = "/__transfer__/";

class TransferStash {
 public:
  // `ticket` must be unguessable (the caller draws it from the system's random source).
  void put(std::string ticket, std::vector<std::uint8_t> bytes);
  // Each ticket answers once.
  std::optional<std::vector<std::uint8_t>> take(std::string_view ticket);
  // The page that could claim them has gone.
  void clear();

 private:
  std::mutex mutex_;
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> waiting_;
};

}  // namespace lumora::host
