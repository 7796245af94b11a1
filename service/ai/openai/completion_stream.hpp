#pragma once
// A streamed chat completion as the provider sends it: server-sent events whose `data:` lines
// carry JSON chunks with content deltas, usage on the last chunk, and `[DONE]` at the end. A
// provider that ignores "stream" and answers one JSON body is read the same way.
#include <cstdint>
#include <string>
#include <string_view>

#include "ai/json.hpp"

namespace lumora::ai {

class CompletionStream {
 public:
  // Takes the next bytes; gives the content text they completed (possibly none).
  std::string feed(std::string_view bytes);

  // The content so far, and whether the provider said it was complete.
  const std::string& content() const { return content_; }
  bool finished() const { return finished_; }
  // Tokens as the provider counted them, 0 when it did not say.
  std::int64_t tokens() const { return tokens_; }
  // An error the provider sent inside the stream, empty when none.
  const std::string& error() const { return error_; }

  // Reads what remains once the body has ended (a last line without newline, or a body
  // that was no event stream at all).
  void finish_body();

 private:
  void read_line(std::string_view line);
  void read_chunk(const Json& chunk);

  std::string pending_;  // bytes after the last complete line
  std::string content_;
  std::string error_;
  std::string whole_body_;  // kept while no event has been seen
  std::int64_t tokens_ = 0;
  bool saw_event_ = false;
  bool finished_ = false;
  std::string fresh_;  // content completed by the current feed
};

// Tokens from an OpenAI usage object: the total, or prompt + completion; 0 when absent.
std::int64_t usage_tokens(const Json& usage);

}  // namespace lumora::ai
