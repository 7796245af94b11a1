#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "gobject_ptr_linux.hpp"

namespace lumora::host {

// The answer to one page call, given once. It is dropped unanswered when the page that made
// the call has gone (reloaded or the window closed), so no reply reaches a later page.
class BridgeReply {
 public:
  BridgeReply(WebKitScriptMessageReply* reply, JSCContext* context, std::weak_ptr<void> page);
  // Shared, never copied or moved: a copy of the raw reply pointer would be released twice.
  BridgeReply(const BridgeReply&) = delete;
  BridgeReply& operator=(const BridgeReply&) = delete;
  ~BridgeReply();

  void value(const nlohmann::json& value);
  void text(std::string_view text);
  void failure(std::string_view text);
  // Whether the page that made the call is still there to receive an answer.
  bool page_alive() const { return reply_ && !page_gone(); }

 private:
  bool page_gone() const { return page_.expired(); }
  void release();

  WebKitScriptMessageReply* reply_ = nullptr;
  GObjectPtr<JSCContext> context_;
  std::weak_ptr<void> page_;
};

using SharedReply = std::shared_ptr<BridgeReply>;

}  // namespace lumora::host
