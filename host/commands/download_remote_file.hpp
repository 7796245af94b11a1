#pragma once

#include <chrono>
#include <stop_token>
#include <string_view>

#include "command_outcome.hpp"
#include "download_policy.hpp"

namespace lumora::commands {

struct DownloadLimits {
  std::chrono::milliseconds connect_timeout{15000};
  // The transfer is abandoned after this long without receiving anything.
  std::chrono::milliseconds stall_timeout{30000};
  // The whole call, however steadily data trickles in, so a slow server cannot hold it for good.
  std::chrono::milliseconds overall_timeout{180000};
};

// Fetches `url` with one plain GET and answers with the body's bytes. Blocks
// the calling thread; a stop request abandons the transfer with a failure.
// Only the route's trusted origin may be on this machine or network, and never
// after a redirect (see download_policy.hpp). No proxy is used, so the peer
// checked is the server itself.
CommandOutcome download_remote_file(std::string_view url, const DownloadRoute& route, std::stop_token stop = {},
                                    const DownloadLimits& limits = {});

}  // namespace lumora::commands
