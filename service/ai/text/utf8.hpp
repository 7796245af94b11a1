#pragma once
// UTF-8 helpers for Chinese text: character counts, trimming with the
// ideographic space, splitting and keyword search.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::ai::text {

std::u32string decode(std::string_view utf8);
std::string encode(std::u32string_view text);

bool is_cjk(char32_t c);
bool is_space(char32_t c);
bool is_ascii_alnum(char32_t c);

// Characters, not bytes.
std::size_t char_count(std::string_view utf8);
std::string truncate_chars(std::string_view utf8, std::size_t max_chars);
// About `max_chars`, without a closing mark, cut only where a clause ends (a comma, a stop, a semicolon, an enumeration
// mark): a quote of a JD line or an answer never stops mid-word. A first clause longer than the
// limit is kept whole up to twice the limit; a longer one ends before its last conjunction
// within the limit ("和", "与", "及", "并", "或"), or is kept whole when it has none.
std::string cut_at_clause(std::string_view utf8, std::size_t max_chars);

std::string trim(std::string_view utf8);
std::vector<std::string> split_lines(std::string_view utf8);  // trimmed, empty lines dropped
std::vector<std::string> split_any(std::string_view utf8, const std::vector<std::string_view>& separators);
std::string to_lower_ascii(std::string_view s);
std::string replace_all(std::string s, std::string_view from, std::string_view to);

bool contains(std::string_view haystack, std::string_view needle);
bool contains_any(std::string_view haystack, const std::vector<std::string_view>& needles);
std::size_t count_occurrences(std::string_view haystack, const std::vector<std::string_view>& needles);

// Case-insensitive keyword search; ASCII keywords must stand as a word
// ("Go" does not match inside "Google"), Chinese ones match anywhere.
bool contains_keyword(std::string_view haystack, std::string_view keyword);

// Letters and digits that a person wrote: CJK characters, ASCII words, numbers.
struct TextMeasure {
  std::size_t cjk_chars = 0;
  std::size_t ascii_words = 0;
  std::size_t numbers = 0;
};
TextMeasure measure(std::string_view utf8);

// Sentences split at Chinese and ASCII end marks and line feeds.
std::vector<std::string> sentences(std::string_view utf8);
// Clauses: sentences split further at commas.
std::vector<std::string> clauses(std::string_view utf8);

}  // namespace lumora::ai::text
