#include "ai/openai/model_output.hpp"

#include "ai/text/utf8.hpp"

namespace lumora::ai {
namespace {

constexpr std::string_view kFence = "```";

// Where the object opening at `begin` closes (strings and escapes respected), or npos.
std::size_t object_end(std::string_view s, std::size_t begin) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = begin; i < s.size(); ++i) {
    const char c = s[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::string without_code_fence(std::string_view content) {
  std::string text = text::trim(content);
  if (!text.starts_with(kFence)) return text;
  const auto line_end = text.find('\n');
  if (line_end == std::string::npos) return "";
  const std::string inner = text::trim(std::string_view(text).substr(line_end + 1));
  const auto closing = inner.find(kFence);
  // Only a fence around the whole text (or one left open) goes: an answer may start with a code
  // block of its own and go on after it.
  if (closing == std::string::npos) return inner;
  if (closing + kFence.size() == inner.size()) return text::trim(std::string_view(inner).substr(0, closing));
  return text;
}

Json first_json_object(std::string_view content) {
  const std::string text = without_code_fence(content);
  auto whole = Json::parse(text, nullptr, false);
  if (whole.is_object()) return whole;
  // A few tries are enough for prose with stray braces; a page of them must not cost seconds.
  constexpr int kMaxStarts = 64;
  int starts = 0;
  for (auto begin = text.find('{'); begin != std::string::npos && starts++ < kMaxStarts;
       begin = text.find('{', begin + 1)) {
    const auto end = object_end(text, begin);
    if (end == std::string::npos) continue;
    auto parsed = Json::parse(std::string_view(text).substr(begin, end - begin + 1), nullptr, false);
    if (parsed.is_object()) return parsed;
  }
  return Json();
}

Json free_text_reply(std::string_view content, const std::vector<std::string>& keys) {
  const Json object = first_json_object(content);
  std::string plain = without_code_fence(content);
  if (object.is_object()) {
    for (const auto& key : keys)
      if (!text::trim(text_at(object, key)).empty()) return object;
    // A bare object without the text is a failed answer, not text to show.
    if (plain.starts_with('{') && plain.ends_with('}')) return object;
  }
  if (plain.empty() || keys.empty()) return Json();
  Json reply = Json::object();
  reply[keys.front()] = std::move(plain);
  return reply;
}

}  // namespace lumora::ai
