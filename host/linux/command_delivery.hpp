#pragma once

#include <webkit2/webkit2.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "command_gateway.hpp"
#include "command_runner.hpp"
#include "transfer_stash.hpp"

namespace lumora::host {

// Runs page commands and carries their results into the page: through the page extension
// (host/linux/page_extension) as a sealed memfd, or through the transfer stash where that
// extension is missing or refuses them. The page gets the address to collect the bytes from.
class CommandDelivery final : public CommandRunner {
 public:
  // `transfer_base`: where the page collects a result from the stash: this + ticket.
  CommandDelivery(WebKitWebView* view, CommandGateway& commands, TransferStash& transfers, std::string transfer_base);

  void run(std::string_view name, const nlohmann::json& args, SharedReply reply) override;

  // The window is going: results still under way are dropped where they finish.
  void close() { open_->store(false); }
  bool is_open() const { return open_->load(); }

 private:
  WebKitWebView* view_;
  CommandGateway& commands_;
  TransferStash& transfers_;
  std::string transfer_base_;
  // Shared with command workers, which may finish after the window has gone.
  std::shared_ptr<std::atomic<bool>> open_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace lumora::host
