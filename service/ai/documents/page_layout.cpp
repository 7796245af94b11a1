#include "ai/documents/page_layout.hpp"

#include "ai/offline/resume_layout.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace lumora::ai {
namespace {

// A hostile file can hold any number of words on a page; a resume page holds a few hundred.
constexpr std::size_t kMaxWordsPerPage = 20000;

struct Line {
  double top = 0, bottom = 0;
  std::vector<const WordBox*> words;
};

double height(const WordBox& w) { return std::max(1.0, w.y1 - w.y0); }
double centre_y(const WordBox& w) { return (w.y0 + w.y1) / 2; }

// Words whose middle lies within the first word's height share its line. The first word's own
// extent is kept (not widened), so a taller word never pulls the next line in.
std::vector<Line> lines_of(std::vector<const WordBox*> words) {
  std::stable_sort(words.begin(), words.end(), [](auto* a, auto* b) { return centre_y(*a) < centre_y(*b); });
  std::vector<Line> lines;
  for (auto* w : words) {
    if (!lines.empty()) {
      auto& line = lines.back();
      const double c = centre_y(*w);
      if (c >= line.top && c <= line.bottom) {
        line.words.push_back(w);
        continue;
      }
    }
    lines.push_back(Line{w->y0, w->y1, {w}});
  }
  for (auto& line : lines)
    std::stable_sort(line.words.begin(), line.words.end(), [](auto* a, auto* b) { return a->x0 < b->x0; });
  return lines;
}

// Words of one line, left to right. A narrow gap is a space; a gap of about a full character (an
// ideographic space between fields) is two; a gap of several is a break between cells or a date
// pushed to the right, kept as four.
std::string line_text(const std::vector<const WordBox*>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) {
      const auto& prev = *words[i - 1];
      const double gap = words[i]->x0 - prev.x1;
      const double h = std::min(height(prev), height(*words[i]));
      if (gap > 1.5 * h)
        out += "    ";
      else if (gap > 0.6 * h)
        out += "  ";
      else if (prev.space_after || gap > 0.25 * h)
        out += ' ';
    }
    out += words[i]->text;
  }
  return out;
}

struct Gutter {
  double x = 0;
  std::size_t balance = 0;  // words on the smaller side
};

bool is_heading_line(const std::vector<const WordBox*>& words) {
  return offline::heading_word(line_text(words)).has_value();
}

// Whether a vertical gap at x divides the page into two columns. Right-aligned dates in a single
// column and the cells of a table also leave such gaps; a column of its own is told apart by a
// section heading standing at its left edge.
std::optional<Gutter> judge_gutter(const std::vector<Line>& lines, double x) {
  std::size_t left_words = 0, right_words = 0, left_lines = 0, right_lines = 0;
  std::vector<std::pair<double, bool>> right_starts;  // where each right-hand line starts, and whether it is a heading
  for (const auto& line : lines) {
    std::vector<const WordBox*> left, right;
    for (auto* w : line.words) {
      if (w->x1 <= x)
        left.push_back(w);
      else if (w->x0 >= x)
        right.push_back(w);
    }
    left_words += left.size();
    right_words += right.size();
    left_lines += left.empty() ? 0 : 1;
    if (right.empty()) continue;
    ++right_lines;
    right_starts.emplace_back(right.front()->x0, is_heading_line(right));
  }
  const std::size_t all = left_words + right_words;
  if (left_lines < 3 || right_lines < 3 || left_words * 10 < all || right_words * 10 < all) return std::nullopt;
  // The column's left edge: where most right-hand lines start (a centred header line may start
  // anywhere right of the gap).
  double right_edge = 0;
  std::size_t most = 0;
  for (const auto& [start, heading] : right_starts) {
    const auto near = std::count_if(right_starts.begin(), right_starts.end(),
                                    [&](const auto& s) { return std::abs(s.first - start) <= 3; });
    if (static_cast<std::size_t>(near) > most) {
      most = static_cast<std::size_t>(near);
      right_edge = start;
    }
  }
  const bool heading_at_edge = std::any_of(right_starts.begin(), right_starts.end(), [&](const auto& s) {
    return s.second && std::abs(s.first - right_edge) <= 24;
  });
  if (!heading_at_edge) return std::nullopt;
  return Gutter{x, std::min(left_words, right_words)};
}

std::optional<double> find_gutter(const std::vector<const WordBox*>& words, const std::vector<Line>& lines) {
  if (lines.size() < 6) return std::nullopt;
  double xmin = words.front()->x0, xmax = words.front()->x1;
  for (auto* w : words) {
    xmin = std::min(xmin, w->x0);
    xmax = std::max(xmax, w->x1);
  }
  const double width = xmax - xmin;
  if (width < 100 || width > 20000) return std::nullopt;
  // How many words cover each point across the page.
  const auto bins = static_cast<std::size_t>(std::ceil(width)) + 2;
  std::vector<int> cover(bins + 1, 0);
  for (auto* w : words) {
    const auto a = static_cast<std::size_t>(std::max(0.0, std::floor(w->x0 - xmin)));
    const auto b = std::min(bins, static_cast<std::size_t>(std::max(0.0, std::ceil(w->x1 - xmin))));
    if (a >= b) continue;
    ++cover[a];
    --cover[b];
  }
  for (std::size_t i = 1; i <= bins; ++i) cover[i] += cover[i - 1];
  // Lines that span both columns (a centred name, a header rule of contacts) cross the gap.
  const int allowed = std::max<int>(2, static_cast<int>(lines.size() / 8));
  std::optional<Gutter> best;
  const auto from = static_cast<std::size_t>(width * 0.15), to = static_cast<std::size_t>(width * 0.85);
  for (std::size_t i = from; i < to;) {
    if (cover[i] > allowed) {
      ++i;
      continue;
    }
    std::size_t end = i, low = i;
    while (end < to && cover[end] <= allowed) {
      if (cover[end] < cover[low]) low = end;
      ++end;
    }
    if (end - i >= 6) {
      // The middle of the least covered stretch of the band.
      std::size_t a = low, b = low;
      while (b + 1 < end && cover[b + 1] == cover[low]) ++b;
      const double x = xmin + static_cast<double>(a + b) / 2 + 0.5;
      if (auto g = judge_gutter(lines, x); g && (!best || g->balance > best->balance)) best = g;
    }
    i = end;
  }
  if (!best) return std::nullopt;
  return best->x;
}

}  // namespace

std::string page_text_from_words(std::vector<WordBox> words_in) {
  if (words_in.size() > kMaxWordsPerPage) words_in.resize(kMaxWordsPerPage);
  std::vector<const WordBox*> words;
  for (const auto& w : words_in)
    if (!w.text.empty() && std::isfinite(w.x0) && std::isfinite(w.x1) && std::isfinite(w.y0) && std::isfinite(w.y1))
      words.push_back(&w);
  if (words.empty()) return {};
  const auto lines = lines_of(words);
  const auto gutter = find_gutter(words, lines);

  std::string out;
  auto emit = [&](const std::vector<const WordBox*>& line_words) {
    if (line_words.empty()) return;
    if (!out.empty()) out += '\n';
    out += line_text(line_words);
  };
  if (!gutter) {
    for (const auto& line : lines) emit(line.words);
    return out;
  }
  // Between two lines that span the gap, the left column is read down first, then the right one.
  std::vector<const WordBox*> left_words, right_words;
  auto flush_columns = [&] {
    for (const auto* side : {&left_words, &right_words})
      for (const auto& line : lines_of(*side)) emit(line.words);
    left_words.clear();
    right_words.clear();
  };
  const double g = *gutter;
  // Text that runs on across the gap (a centred contact line) spans both columns; words on both
  // sides with the gap between them are two columns side by side.
  auto spans_gap = [g](const Line& line) {
    const WordBox* last_left = nullptr;
    const WordBox* first_right = nullptr;
    for (auto* w : line.words) {
      if ((w->x0 < g) && (w->x1 > g)) return true;
      if (w->x1 <= g)
        last_left = w;
      else if (!first_right)
        first_right = w;
    }
    return last_left && first_right &&
           first_right->x0 - last_left->x1 < 2 * std::min(height(*last_left), height(*first_right));
  };
  auto two_sided = [g](const Line& line) {
    return std::any_of(line.words.begin(), line.words.end(), [g](const WordBox* w) { return w->x1 <= g; }) &&
           std::any_of(line.words.begin(), line.words.end(), [g](const WordBox* w) { return w->x0 >= g; });
  };
  // Above the first line with both columns side by side stands the header (name, contacts),
  // read line by line whatever side of the gap its pieces fall on.
  bool in_columns = false;
  for (const auto& line : lines) {
    const bool spans = spans_gap(line);
    in_columns = in_columns || (!spans && two_sided(line));
    if (!in_columns || spans) {
      flush_columns();
      emit(line.words);
      continue;
    }
    for (auto* w : line.words) (w->x1 <= g ? left_words : right_words).push_back(w);
  }
  flush_columns();
  return out;
}

}  // namespace lumora::ai
