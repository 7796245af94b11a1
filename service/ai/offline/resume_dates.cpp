#include "ai/offline/resume_dates.hpp"

#include <initializer_list>

namespace lumora::ai::offline {
namespace {

// A plain scanner rather than a pattern: every start position does a bounded amount of work, so a
// line of any length is read in linear time.

// Spaces between the parts of one date; more than this and the parts are no longer one date.
constexpr std::size_t kMaxGap = 6;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_spaces(std::string_view s, std::size_t i) {
  for (std::size_t n = 0; i < s.size() && (s[i] == ' ' || s[i] == '\t') && n < kMaxGap; ++n) ++i;
  return i;
}

// The end of the first word that stands at i; words are tried in order.
std::optional<std::size_t> word_at(std::string_view s, std::size_t i, std::initializer_list<std::string_view> words) {
  for (auto w : words)
    if (s.substr(i, w.size()) == w) return i + w.size();
  return std::nullopt;
}

struct Point {
  std::string text;  // "2019-09", "2019" or the open-end word
  std::size_t end = 0;
};

bool year_starts_at(std::string_view s, std::size_t i) {
  if (i + 4 > s.size() || (i > 0 && is_digit(s[i - 1]))) return false;
  if (!(s.substr(i, 2) == "19" || s.substr(i, 2) == "20")) return false;
  return is_digit(s[i + 2]) && is_digit(s[i + 3]) && (i + 4 == s.size() || !is_digit(s[i + 4]));
}

// "2019.09", "2019年9月", "2019/9", "2019-09".
std::optional<Point> year_month_at(std::string_view s, std::size_t i) {
  if (!year_starts_at(s, i)) return std::nullopt;
  auto j = skip_spaces(s, i + 4);
  const auto sep = word_at(s, j, {".", "-", "/", "年"});
  if (!sep) return std::nullopt;
  j = skip_spaces(s, *sep);
  std::size_t digits = 0;
  while (j + digits < s.size() && is_digit(s[j + digits]) && digits < 3) ++digits;
  if (digits == 0 || digits > 2) return std::nullopt;
  const int month = digits == 1 ? s[j] - '0' : (s[j] - '0') * 10 + (s[j + 1] - '0');
  if (month < 1 || month > 12) return std::nullopt;
  std::string text(s.substr(i, 4));
  text += month < 10 ? "-0" : "-";
  text += std::to_string(month);
  auto end = j + digits;
  if (auto after = word_at(s, skip_spaces(s, end), {"月"})) end = *after;
  return Point{text, end};
}

// "2015", "2015年": a year alone, not the start of a decimal number.
std::optional<Point> year_at(std::string_view s, std::size_t i) {
  if (!year_starts_at(s, i) || (i + 4 < s.size() && s[i + 4] == '.')) return std::nullopt;
  auto end = i + 4;
  if (auto after = word_at(s, skip_spaces(s, end), {"年"})) end = *after;
  return Point{std::string(s.substr(i, 4)), end};
}

std::optional<Point> open_end_at(std::string_view s, std::size_t i) {
  for (std::string_view w : {"至今", "现在", "目前", "今", "Present", "present", "PRESENT", "Now", "now"})
    if (s.substr(i, w.size()) == w) return Point{std::string(w), i + w.size()};
  return std::nullopt;
}

using PointReader = std::optional<Point> (*)(std::string_view, std::size_t);

// A range whose start is read by `read` at i: the start, a separator, then an end of the same
// kind or an open end. "2019.09至今" has no separator of its own: the 至 belongs to the end.
std::optional<DateRange> range_at(std::string_view s, std::size_t i, PointReader read) {
  const auto start = read(s, i);
  if (!start) return std::nullopt;
  auto j = skip_spaces(s, start->end);
  std::optional<Point> end;
  if (s.substr(j, std::string_view("至今").size()) == "至今") {
    end = open_end_at(s, j);
  } else if (auto sep = word_at(s, j, {"——", "--", "-", "–", "—", "－", "~", "～", "至", "到", "to"})) {
    j = skip_spaces(s, *sep);
    end = read(s, j);
    if (!end) end = open_end_at(s, j);
  }
  if (!end) {
    // "2019.07 - BS": the end was there but cannot be read (OCR). A month at the start of a
    // line, with its dash, still opens an entry; the end stays unknown rather than guessed.
    if (i == 0 && read == year_month_at && s.substr(j).find_first_not_of(" ") != std::string_view::npos &&
        word_at(s, skip_spaces(s, start->end), {"-", "–", "—", "~", "～", "至"}))
      return DateRange{start->text, "", "", std::string(s.substr(j))};
    return std::nullopt;
  }
  return DateRange{start->text, end->text, std::string(s.substr(0, i)), std::string(s.substr(end->end))};
}

}  // namespace

std::optional<DateRange> find_date_range(std::string_view line) {
  // Months first, anywhere on the line: "2015 - 2019" is only taken when no month range is there.
  for (PointReader read : {PointReader(year_month_at), PointReader(year_at)})
    for (std::size_t i = 0; i + 4 <= line.size(); ++i)
      if (auto range = range_at(line, i, read)) return range;
  return std::nullopt;
}

bool starts_date_range(std::string_view text) {
  return range_at(text, 0, year_month_at).has_value() || range_at(text, 0, year_at).has_value();
}

}  // namespace lumora::ai::offline
