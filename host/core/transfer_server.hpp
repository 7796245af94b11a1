#pragma once

#include <memory>
#include <string>

#include "transfer_stash.hpp"

namespace lumora::host {

// Hands the stash's command results to the page over loopback HTTP, so 20 MB arrive as one
// binary response at network speed. Listens on 127.0.0.1 only, on a port the system picks,
// answers only GET kTransferPath + ticket (each ticket once) and only to the private origin
// (CORS). Stops, and waits for its threads, when it goes.
class TransferServer {
 public:
  explicit TransferServer(TransferStash& stash);
  ~TransferServer();
  TransferServer(const TransferServer&) = delete;
  TransferServer& operator=(const TransferServer&) = delete;

  // "http://127.0.0.1:PORT", or empty when the server could not start.
  const std::string& origin() const { return origin_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::string origin_;
};

}  // namespace lumora::host
