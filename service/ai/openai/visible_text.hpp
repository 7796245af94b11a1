#pragma once
// The part of a free-text answer a user can read while it is still being written. The model may
// send a JSON object ({"answer": "…"}), the same in a code fence, or plain text; each new piece
// of content gives the text that became readable, never something that a later piece would
// take back (a half escape, a closing fence).
#include <string>
#include <string_view>
#include <vector>

namespace lumora::ai {

class VisibleText {
 public:
  // `keys`: the members of a JSON answer that hold the text, in order of preference.
  explicit VisibleText(std::vector<std::string> keys) : keys_(std::move(keys)) {}

  // Takes the next content; gives the readable text it added.
  std::string feed(std::string_view content);

 private:
  std::string readable() const;
  std::string readable_json(std::string_view object) const;

  std::vector<std::string> keys_;
  std::string content_;
  std::size_t shown_ = 0;  // bytes of readable() already given out
};

}  // namespace lumora::ai
