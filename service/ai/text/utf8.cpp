/*
 * Converts between UTF-8 bytes and code points, and builds Chinese-aware helpers on top of that:
 * trimming, splitting at punctuation, clause-aware cutting, keyword search and counting. Most
 * helpers decode to a u32string, work on code points and encode back, so a cut never falls inside
 * a multi-byte character. char_count and truncate_chars instead count the bytes that are not
 * continuation bytes (10xxxxxx). contains, count_occurrences and contains_keyword search raw
 * bytes.
 */
#include "ai/text/utf8.hpp"

#include <algorithm>

namespace lumora::ai::text {

// A byte that starts no sequence (such as a lone continuation byte), or a lead byte whose sequence
// would run past the end, becomes U+FFFD and advances one byte.
std::u32string decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
      cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
      len = 2;
    } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
      // For example 中 is bytes E4 B8 AD: (0x4<<12)|(0x38<<6)|0x2D = 0x4E2D.
      cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      len = 3;
    } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
      cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      len = 4;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

// Picks the length from the code point's size: below 0x80 one byte, below 0x800 two, below 0x10000
// three, otherwise four. The reserve assumes three bytes per character, as for CJK text.
std::string encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Covers the unified ideographs, Extension A, the compatibility ideographs and plane 2
// (0x20000–0x2FFFF). Full-width punctuation such as ， is not counted.
bool is_cjk(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x2FFFF);
}

// Besides ASCII whitespace, this counts the no-break space, the ideographic space U+3000, the
// byte-order mark, U+2000–U+200B and the line and paragraph separators. Full-width padding is
// therefore trimmed too.
bool is_space(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0xA0 || c == 0x3000 ||
         c == 0xFEFF || (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029;
}

bool is_ascii_alnum(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::size_t char_count(std::string_view s) {
  std::size_t n = 0;
  // Counts every byte that is not a continuation byte, so 你好 (six bytes) counts 2.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

std::string truncate_chars(std::string_view s, std::size_t max_chars) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      // Reaching the (max_chars+1)-th character cuts just before its lead byte, so no character is
      // split. A max_chars of 0 gives an empty string.
      if (n == max_chars) return std::string(s.substr(0, i));
      ++n;
    }
  }
  return std::string(s);
}

namespace {
// Opening parentheses count as clause ends, so a cut falls before a parenthetical. ASCII '.' is
// not one, so 3.5 is never cut; cut_at_clause only strips it at the end.
bool is_clause_end(char32_t c) {
  return c == U'，' || c == U'。' || c == U'；' || c == U'、' || c == U'！' || c == U'？' || c == U'：' || c == U',' ||
         c == U';' || c == U'!' || c == U'?' || c == U'（' || c == U'(' || c == U'\n';
}
}  // namespace

std::string cut_at_clause(std::string_view s, std::size_t max_chars) {
  auto cps = decode(trim(s));
  // A quote carries no closing mark of its own ("支持日常经营分析；").
  while (!cps.empty() && (is_clause_end(cps.back()) || cps.back() == U'.') && cps.back() != U'（' && cps.back() != U'(')
    cps.pop_back();
  // After the trailing marks are stripped, text within the limit is returned whole.
  if (cps.size() <= max_chars) return encode(cps);
  const std::u32string_view all(cps);
  // The last clause end within the limit; the text before it, without the mark.
  std::size_t cut = 0;
  // Example with max_chars 8: 负责订单系统，支持日常经营分析 has ， at index 6, so cut is 6 and the result is
  // 负责订单系统.
  for (std::size_t i = 1; i <= max_chars && i < cps.size(); ++i)
    if (is_clause_end(cps[i])) cut = i;
  if (cut > 0) return trim(encode(all.substr(0, cut)));
  // One long clause: whole when it is not much longer than the limit, else before the last
  // conjunction that joins two of its parts ("推动产品和运营团队落地…" reads "推动产品").
  std::size_t end = 0;
  while (end < cps.size() && !is_clause_end(cps[end])) ++end;
  // No clause end lies within the limit. end is the first clause end, or the text's length, and a
  // first clause of up to twice max_chars comes back whole.
  if (end <= max_chars * 2) return trim(encode(all.substr(0, end)));
  // Scans back from index max_chars, which exists because the text is longer than the limit, down
  // to 2. The kept part is therefore the longest one ending before a conjunction, with at least
  // two characters; 推动产品和运营团队落地 with limit 4 finds 和 at 4.
  for (std::size_t i = max_chars; i > 1; --i)
    if (cps[i] == U'和' || cps[i] == U'与' || cps[i] == U'及' || cps[i] == U'并' || cps[i] == U'或')
      return trim(encode(all.substr(0, i)));
  // No conjunction was found, so the first clause is returned however long it is.
  return trim(encode(all.substr(0, end)));
}

// Decodes so that multi-byte spaces such as U+3000 can be stripped. Malformed bytes come back
// re-encoded as U+FFFD.
std::string trim(std::string_view s) {
  const auto cps = decode(s);
  std::size_t b = 0, e = cps.size();
  while (b < e && is_space(cps[b])) ++b;
  while (e > b && is_space(cps[e - 1])) --e;
  return encode(std::u32string_view(cps).substr(b, e - b));
}

std::vector<std::string> split_lines(std::string_view s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // The <= visits the empty piece after a final '\n', which is then dropped. trim also removes the
  // '\r' of CRLF lines.
  while (start <= s.size()) {
    const auto end = s.find('\n', start);
    const auto piece = s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    auto line = trim(piece);
    if (!line.empty()) out.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

// At each byte the separators are tried in list order and the first match wins, so a separator
// that is a prefix of another must come after it. Empty separators are ignored. Pieces are trimmed
// and empty ones dropped, so adjacent separators add nothing.
std::vector<std::string> split_any(std::string_view s, const std::vector<std::string_view>& separators) {
  std::vector<std::string> out;
  std::size_t start = 0, i = 0;
  auto flush = [&](std::size_t end) {
    auto piece = trim(s.substr(start, end - start));
    if (!piece.empty()) out.push_back(std::move(piece));
  };
  while (i < s.size()) {
    std::size_t matched = 0;
    for (auto sep : separators) {
      if (!sep.empty() && s.substr(i, sep.size()) == sep) {
        matched = sep.size();
        break;
      }
    }
    if (matched) {
      flush(i);
      i += matched;
      start = i;
    } else {
      ++i;
    }
  }
  flush(s.size());
  return out;
}

// Only ASCII bytes change; the bytes of multi-byte characters are left as they are.
std::string to_lower_ascii(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string replace_all(std::string s, std::string_view from, std::string_view to) {
  if (from.empty()) return s;
  std::size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    // Skipping past the inserted text stops a replacement that contains `from` from being replaced
    // again, so "a"→"aa" on "a" gives "aa".
    pos += to.size();
  }
  return s;
}

bool contains(std::string_view haystack, std::string_view needle) {
  // An empty needle never matches, whereas find would report it at position 0.
  return !needle.empty() && haystack.find(needle) != std::string_view::npos;
}

bool contains_any(std::string_view haystack, const std::vector<std::string_view>& needles) {
  return std::any_of(needles.begin(), needles.end(), [&](auto n) { return contains(haystack, n); });
}

std::size_t count_occurrences(std::string_view haystack, const std::vector<std::string_view>& needles) {
  std::size_t n = 0;
  for (auto needle : needles) {
    if (needle.empty()) continue;
    // Matches of one needle do not overlap ("aa" in "aaa" counts once). Each needle counts on its
    // own, so overlapping needles count the same text twice.
    for (auto pos = haystack.find(needle); pos != std::string_view::npos;
         pos = haystack.find(needle, pos + needle.size()))
      ++n;
  }
  return n;
}

namespace {
bool is_word_byte(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
}  // namespace

bool contains_keyword(std::string_view haystack, std::string_view keyword) {
  if (keyword.empty()) return false;
  const auto hay = to_lower_ascii(haystack);
  const auto key = to_lower_ascii(keyword);
  // A boundary is required only on a side where the keyword ends in an ASCII letter or digit. "go"
  // in "google" fails on the right, while "Go" in 用Go写 passes because the neighbouring bytes are
  // not ASCII.
  const bool word_start = is_word_byte(key.front());
  const bool word_end = is_word_byte(key.back());
  // Advancing one byte after a rejected hit lets an overlapping later occurrence still be tried.
  for (auto pos = hay.find(key); pos != std::string::npos; pos = hay.find(key, pos + 1)) {
    const bool left_ok = !word_start || pos == 0 || !is_word_byte(hay[pos - 1]);
    const auto after = pos + key.size();
    const bool right_ok = !word_end || after >= hay.size() || !is_word_byte(hay[after]);
    if (left_ok && right_ok) return true;
  }
  return false;
}

TextMeasure measure(std::string_view s) {
  TextMeasure m;
  bool in_word = false, in_number = false;
  for (char32_t c : decode(s)) {
    if (is_cjk(c)) ++m.cjk_chars;
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter && !in_word) ++m.ascii_words;
    if (digit && !in_number && !in_word) ++m.numbers;
    // A digit after letters stays in that word, so "Java8" is one word and no number. A number
    // continues through '.' and ',', so "3.5" and "1,000" each count once.
    in_word = letter || (in_word && digit);
    in_number = digit || (in_number && (c == '.' || c == ','));
  }
  return m;
}

std::vector<std::string> sentences(std::string_view s) {
  return split_any(s, {"。", "！", "？", "；", "\n", "!", "?", ";"});
}

std::vector<std::string> clauses(std::string_view s) {
  // The sentence separators plus both commas. The enumeration mark 、 and colons do not split.
  return split_any(s, {"，", "。", "！", "？", "；", "\n", ",", "!", "?", ";"});
}

}  // namespace lumora::ai::text
