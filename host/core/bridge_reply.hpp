#pragma once

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lumora::host {

// The answer to one page call, given once. A back end drops it unanswered when the page that
// made the call has gone (reloaded or the window closed), so no reply reaches a later page.
class BridgeReply {
 public:
  virtual ~BridgeReply() = default;

  virtual void value(const nlohmann::json& value) = 0;
  virtual void text(std::string_view text) = 0;
  virtual void failure(std::string_view text) = 0;
  // Whether the page that made the call is still there to receive an answer.
  virtual bool page_alive() const = 0;
};

// Shared, never copied: a dialog or a command may hold the reply until it answers.
using SharedReply = std::shared_ptr<BridgeReply>;

}  // namespace lumora::host
