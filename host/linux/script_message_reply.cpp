/*
 * Answers a page's script call once through WebKit's message reply, as a JSON value, a string or
 * an error message. Each answer method sends only while the reply is still held and the page's
 * weak owner has not expired. It then releases both the reply and the context, so a second answer
 * on the same object sends nothing.
 */
#include "script_message_reply.hpp"

#include <string>

namespace lumora::host {

ScriptMessageReply::ScriptMessageReply(WebKitScriptMessageReply* reply, JSCContext* context, std::weak_ptr<void> page)
    : reply_(webkit_script_message_reply_ref(reply)), context_(add_ref(context)), page_(std::move(page)) {}

ScriptMessageReply::~ScriptMessageReply() { release(); }

void ScriptMessageReply::release() {
  if (reply_) webkit_script_message_reply_unref(reply_);
  reply_ = nullptr;
  context_.reset();
}

void ScriptMessageReply::value(const nlohmann::json& value) {
  if (reply_ && !page_gone()) {
    // No ASCII escaping, and invalid UTF-8 is replaced instead of making dump throw, so a
    // malformed string still produces a reply.
    const std::string json = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    GObjectPtr<JSCValue> js = adopt_ref(jsc_value_new_from_json(context_.get(), json.c_str()));
    webkit_script_message_reply_return_value(reply_, js.get());
  }
  release();
}

void ScriptMessageReply::text(std::string_view text) {
  if (reply_ && !page_gone()) {
    const std::string owned(text);
    GObjectPtr<JSCValue> js = adopt_ref(jsc_value_new_string(context_.get(), owned.c_str()));
    webkit_script_message_reply_return_value(reply_, js.get());
  }
  release();
}

void ScriptMessageReply::failure(std::string_view text) {
  if (reply_ && !page_gone()) {
    const std::string owned(text);
    webkit_script_message_reply_return_error_message(reply_, owned.c_str());
  }
  release();
}

}  // namespace lumora::host
