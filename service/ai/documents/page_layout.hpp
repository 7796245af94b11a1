#pragma once
// A page's words put back into reading order from their positions: lines from
// words that share a baseline, and a page set in two columns read column by
// column (left, then right) between the lines that span both.
#include <string>
#include <vector>

namespace lumora::ai {

struct WordBox {
  std::string text;                       // UTF-8
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // page points, y grows downwards
  bool space_after = false;
};

// One text line per line of the page, top to bottom. Words far apart on one
// line (a date pushed to the right, cells of a table) are kept apart by four
// spaces, so that "label  value" pairs stay readable as pairs.
std::string page_text_from_words(std::vector<WordBox> words);

}  // namespace lumora::ai
