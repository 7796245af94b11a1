#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge_reply.hpp"
#include "gobject_ptr.hpp"

namespace lumora::host {

// A page call's answer as WebKit carries it back to the page's script: its message reply,
// given in the script context the call came from.
class ScriptMessageReply final : public BridgeReply {
 public:
  ScriptMessageReply(WebKitScriptMessageReply* reply, JSCContext* context, std::weak_ptr<void> page);
  // Shared, never copied or moved: a copy of the raw reply pointer would be released twice.
  ScriptMessageReply(const ScriptMessageReply&) = delete;
  ScriptMessageReply& operator=(const ScriptMessageReply&) = delete;
  ~ScriptMessageReply() override;

  void value(const nlohmann::json& value) override;
  void text(std::string_view text) override;
  void failure(std::string_view text) override;
  bool page_alive() const override { return reply_ && !page_gone(); }

 private:
  bool page_gone() const { return page_.expired(); }
  void release();

  WebKitScriptMessageReply* reply_ = nullptr;
  GObjectPtr<JSCContext> context_;
  std::weak_ptr<void> page_;
};

}  // namespace lumora::host
