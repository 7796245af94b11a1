/*
 * Keeps every piece of streamed content in one buffer and, on each feed, works out the readable
 * text again from the whole buffer, handing out only the bytes past what was already given
 * (shown_). readable() skips leading whitespace and an opening code fence line, then either
 * decodes the first text member of a JSON object or returns plain text without trailing backticks.
 * decoded_prefix stops before an escape that is only half there, so the readable text only grows
 * as content arrives.
 */
#include "ai/openai/visible_text.hpp"

#include <optional>

#include "ai/text/utf8.hpp"

namespace lumora::ai {
namespace {

constexpr std::string_view kFence = "```";

// Advances past JSON whitespace; gives s.size() when nothing else follows.
std::size_t skip_space(std::string_view s, std::size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t')) ++i;
  return i;
}

// Reads exactly four hex digits of either case, e.g. "00e9" gives 0xE9; nullopt when fewer than
// four bytes have arrived or one is not hex.
std::optional<unsigned> hex4(std::string_view s) {
  if (s.size() < 4) return std::nullopt;
  unsigned v = 0;
  for (char c : s.substr(0, 4)) {
    v <<= 4;
    if (c >= '0' && c <= '9')
      v |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
      v |= static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      v |= static_cast<unsigned>(c - 'A' + 10);
    else
      return std::nullopt;
  }
  return v;
}

// A \u escape at s (after the backslash and 'u'); nullopt while it is incomplete. Consumes a
// following low surrogate too.
std::optional<std::pair<char32_t, std::size_t>> unicode_escape(std::string_view s) {
  const auto high = hex4(s);
  if (!high) return std::nullopt;
  // Not a high surrogate: the code point itself, four digits consumed.
  if (*high < 0xD800 || *high > 0xDBFF) return std::pair{static_cast<char32_t>(*high), std::size_t{4}};
  if (s.size() < 10) return std::nullopt;
  const auto low = s.substr(4, 2) == "\\u" ? hex4(s.substr(6)) : std::nullopt;
  // A high surrogate with no valid low one becomes U+FFFD and consumes only its own four digits,
  // so what follows is read on its own.
  if (!low || *low < 0xDC00 || *low > 0xDFFF) return std::pair{U'\uFFFD', std::size_t{4}};
  return std::pair{static_cast<char32_t>(0x10000 + ((*high - 0xD800) << 10) + (*low - 0xDC00)), std::size_t{10}};
}

// The decoded prefix of a JSON string starting after its opening quote; stops before an escape
// that has not fully arrived.
std::string decoded_prefix(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // An unescaped quote ends the string; anything after it is ignored.
    if (c == '"') break;
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash at the very end: its escape has not arrived, so stop and let a later feed decode
    // it whole.
    if (i + 1 >= s.size()) break;
    const char e = s[++i];
    switch (e) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      // \b and \f produce nothing.
      case 'b':
      case 'f':
        break;
      case 'u': {
        const auto decoded = unicode_escape(s.substr(i + 1));
        if (!decoded) return out;
        out += text::encode(std::u32string(1, decoded->first));
        // Skips the 4 or 10 hex and escape bytes; the loop's ++i passes the last one.
        i += decoded->second;
        break;
      }
      default:
        out += e;  // \" \\ \/
    }
  }
  return out;
}

// Plain text without what may turn out to be a closing fence.
std::string_view without_fence_tail(std::string_view s) {
  while (!s.empty() && s.back() == '`') s.remove_suffix(1);
  // Trailing backticks are held back; if text follows them later they come back in that later
  // readable().
  return s;
}

}  // namespace

std::string VisibleText::feed(std::string_view content) {
  content_.append(content);
  const std::string now = readable();
  // Only lengths are compared: the earlier readable text is taken as a prefix of the current one,
  // so no growth gives an empty piece.
  if (now.size() <= shown_) return "";
  std::string added = now.substr(shown_);
  shown_ = now.size();
  return added;
}

std::string VisibleText::readable() const {
  std::string_view rest(content_);
  std::size_t i = skip_space(rest, 0);
  // An opening fence, or a buffer still too short to rule one out (even an empty one): skip the
  // whole fence line, language tag included; until its newline arrives nothing is readable.
  if (rest.substr(i).starts_with(kFence) || (rest.size() - i < kFence.size() && kFence.starts_with(rest.substr(i)))) {
    const auto line_end = rest.find('\n', i);
    if (line_end == std::string_view::npos) return "";
    i = line_end + 1;
  }
  i = skip_space(rest, i);
  rest = rest.substr(i);
  if (rest.empty()) return "";
  // A leading brace means a JSON answer; anything else is plain text.
  if (rest.front() == '{') return readable_json(rest);
  return std::string(without_fence_tail(rest));
}

std::string VisibleText::readable_json(std::string_view object) const {
  // The earliest of the text members: a later piece cannot put another one before it.
  std::size_t value = std::string_view::npos;
  for (const auto& key : keys_) {
    const std::string quoted = "\"" + key + "\"";
    // An occurrence not followed by ':' and then a quote (the key used as a value, or a member
    // whose value is not a string) is passed over and the search goes on after it.
    for (auto at = object.find(quoted); at != std::string_view::npos; at = object.find(quoted, at + 1)) {
      auto j = skip_space(object, at + quoted.size());
      if (j >= object.size() || object[j] != ':') continue;
      j = skip_space(object, j + 1);
      if (j >= object.size() || object[j] != '"') continue;
      value = std::min(value, j + 1);
      break;
    }
  }
  // No text member with a string value has arrived yet: nothing is readable.
  if (value == std::string_view::npos) return "";
  return decoded_prefix(object.substr(value));
}

}  // namespace lumora::ai
