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
double centreY(const WordBox& w) { return (w.y0 + w.y1) / 2; }

// Words whose middle lies within the first word's height share its line. The first word's own
// extent is kept (not widened), so a taller word never pulls the next line in.
std::vector<Line> linesOf(std::vector<const WordBox*> words) {
    std::stable_sort(words.begin(), words.end(), [](auto* a, auto* b) { return centreY(*a) < centreY(*b); });
    std::vector<Line> lines;
    for (auto* w : words) {
        if (!lines.empty()) {
            auto& line = lines.back();
            const double c = centreY(*w);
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

// Words of one line, left to right. A gap of about one character is a space; a gap of several is
// a break between fields or cells, kept as four spaces.
std::string lineText(const std::vector<const WordBox*>& words) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            const auto& prev = *words[i - 1];
            const double gap = words[i]->x0 - prev.x1;
            const double h = std::min(height(prev), height(*words[i]));
            if (gap > 1.5 * h) out += "    ";
            else if (prev.space_after || gap > 0.25 * h) out += ' ';
        }
        out += words[i]->text;
    }
    return out;
}

struct Gutter {
    double x = 0;
    std::size_t balance = 0;  // words on the smaller side
};

bool isHeadingLine(const std::vector<const WordBox*>& words) { return offline::headingWord(lineText(words)).has_value(); }

// Whether a vertical gap at x divides the page into two columns. Right-aligned dates in a single
// column also leave such a gap; they are told apart by what stands right of it: a column of its own
// holds lines where the left side is empty, and section headings.
std::optional<Gutter> judgeGutter(const std::vector<Line>& lines, double x) {
    std::size_t left_words = 0, right_words = 0, left_only = 0, right_only = 0;
    bool heading_right = false;
    for (const auto& line : lines) {
        std::vector<const WordBox*> left, right;
        for (auto* w : line.words) {
            if (w->x1 <= x) left.push_back(w);
            else if (w->x0 >= x) right.push_back(w);
        }
        left_words += left.size();
        right_words += right.size();
        if (!left.empty() && right.empty()) ++left_only;
        if (left.empty() && !right.empty()) ++right_only;
        if (!right.empty() && isHeadingLine(right)) heading_right = true;
    }
    const std::size_t all = left_words + right_words;
    if (left_only < 3 || right_only < 3 || !heading_right) return std::nullopt;
    if (left_words * 10 < all || right_words * 10 < all) return std::nullopt;
    return Gutter{x, std::min(left_words, right_words)};
}

std::optional<double> findGutter(const std::vector<const WordBox*>& words, const std::vector<Line>& lines) {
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
            if (auto g = judgeGutter(lines, x); g && (!best || g->balance > best->balance)) best = g;
        }
        i = end;
    }
    if (!best) return std::nullopt;
    return best->x;
}

}  // namespace

std::string pageTextFromWords(std::vector<WordBox> words_in) {
    if (words_in.size() > kMaxWordsPerPage) words_in.resize(kMaxWordsPerPage);
    std::vector<const WordBox*> words;
    for (const auto& w : words_in)
        if (!w.text.empty() && std::isfinite(w.x0) && std::isfinite(w.x1) && std::isfinite(w.y0) && std::isfinite(w.y1))
            words.push_back(&w);
    if (words.empty()) return {};
    const auto lines = linesOf(words);
    const auto gutter = findGutter(words, lines);

    std::string out;
    auto emit = [&](const std::vector<const WordBox*>& line_words) {
        if (line_words.empty()) return;
        if (!out.empty()) out += '\n';
        out += lineText(line_words);
    };
    if (!gutter) {
        for (const auto& line : lines) emit(line.words);
        return out;
    }
    // Between two lines that span the gap, the left column is read down first, then the right one.
    std::vector<const WordBox*> left_words, right_words;
    auto flushColumns = [&] {
        for (const auto* side : {&left_words, &right_words})
            for (const auto& line : linesOf(*side)) emit(line.words);
        left_words.clear();
        right_words.clear();
    };
    const double g = *gutter;
    for (const auto& line : lines) {
        const bool spans =
            std::any_of(line.words.begin(), line.words.end(), [g](const WordBox* w) { return (w->x0 < g) && (w->x1 > g); });
        if (spans) {
            flushColumns();
            emit(line.words);
            continue;
        }
        for (auto* w : line.words) (w->x1 <= g ? left_words : right_words).push_back(w);
    }
    flushColumns();
    return out;
}

}  // namespace lumora::ai
