/*
 * Reads a chat completion response incrementally. feed splits the bytes into lines, read_line
 * keeps the `data:` lines, and read_chunk collects content deltas, usage, the finish flag and
 * errors. Until the first event line appears, the raw bytes are also kept in whole_body_ so that
 * finish_body can parse a body that was plain JSON. fresh_ holds only the delta text of the
 * current feed and is handed back to the caller. finish_body is meant to be called once, after the
 * last feed.
 */
#include "ai/openai/completion_stream.hpp"

#include "ai/text/utf8.hpp"

namespace lumora::ai {
namespace {

constexpr std::string_view kData = "data:";
constexpr std::string_view kDone = "[DONE]";

}  // namespace

// The provider's total_tokens is preferred; otherwise prompt and completion are summed, so
// {"prompt_tokens":10,"completion_tokens":5} gives 15. Non-numeric members count as 0.
std::int64_t usage_tokens(const Json& usage) {
  if (!usage.is_object()) return 0;
  if (usage.contains("total_tokens") && usage["total_tokens"].is_number())
    return usage["total_tokens"].get<std::int64_t>();
  const auto count = [&](const char* key) {
    return usage.contains(key) && usage[key].is_number() ? usage[key].get<std::int64_t>() : 0;
  };
  return count("prompt_tokens") + count("completion_tokens");
}

std::string CompletionStream::feed(std::string_view bytes) {
  fresh_.clear();
  // Bytes are kept for the whole-body fallback only until an event is seen; once one is, the copy
  // is dropped.
  if (!saw_event_) whole_body_.append(bytes);
  pending_.append(bytes);
  std::size_t start = 0;
  // Every complete line is read; the unfinished tail stays in pending_ for the next feed.
  for (auto end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n', start)) {
    read_line(std::string_view(pending_).substr(start, end - start));
    start = end + 1;
  }
  pending_.erase(0, start);
  if (saw_event_) whole_body_.clear();
  // fresh_ is moved out and is cleared again at the start of the next call.
  return std::move(fresh_);
}

void CompletionStream::finish_body() {
  fresh_.clear();
  // A last line may arrive without a trailing newline.
  if (!pending_.empty()) read_line(pending_);
  pending_.clear();
  // An event stream or an empty body leaves nothing to parse.
  if (saw_event_ || whole_body_.empty()) return;
  // Not an event stream: one whole completion, as a provider without streaming answers.
  const auto body = Json::parse(whole_body_, nullptr, false);
  if (!body.is_object()) return;
  if (body.contains("error")) {
    const auto& e = body["error"];
    error_ = e.is_object() ? text_at(e, "message") : text_of(e);
    return;
  }
  if (body.contains("choices") && body["choices"].is_array() && !body["choices"].empty()) {
    const auto& choice = body["choices"][0];
    if (choice.is_object() && choice.contains("message")) content_ = text_at(choice["message"], "content");
    // A first choice with no message still counts as finished, with empty content.
    finished_ = true;
  }
  tokens_ = usage_tokens(body.value("usage", Json()));
}

void CompletionStream::read_line(std::string_view line) {
  // Tolerates CRLF line endings.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!line.starts_with(kData)) return;  // comments, event names, blank separators
  saw_event_ = true;
  const std::string payload = text::trim(line.substr(kData.size()));
  if (payload == kDone) {
    finished_ = true;
    return;
  }
  // Payloads that do not parse as a JSON object are ignored.
  const auto chunk = Json::parse(payload, nullptr, false);
  if (chunk.is_object()) read_chunk(chunk);
}

void CompletionStream::read_chunk(const Json& chunk) {
  if (chunk.contains("error")) {
    const auto& e = chunk["error"];
    error_ = e.is_object() ? text_at(e, "message") : text_of(e);
    // The error is never left empty, so error() always shows that one arrived.
    if (error_.empty()) error_ = "stream error";
    return;
  }
  // Only a positive count replaces the stored one, so later chunks without usage keep it.
  if (const auto tokens = usage_tokens(chunk.value("usage", Json())); tokens > 0) tokens_ = tokens;
  if (!chunk.contains("choices") || !chunk["choices"].is_array() || chunk["choices"].empty()) return;
  const auto& choice = chunk["choices"][0];
  if (!choice.is_object()) return;
  if (choice.contains("delta") && choice["delta"].is_object()) {
    const auto piece = text_at(choice["delta"], "content");
    content_ += piece;
    fresh_ += piece;
  }
  // Any string finish_reason marks the completion done, whatever its value.
  if (choice.contains("finish_reason") && choice["finish_reason"].is_string()) finished_ = true;
}

}  // namespace lumora::ai
