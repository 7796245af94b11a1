#pragma once
// Resume text as it comes out of PDF readers, put back into reading order:
// one line per heading, field or entry line. Two shapes need repair: a page
// whose pieces were joined into one long line (the interface's reader joins a
// page's text items with spaces), and a two-column page laid out side by side
// (the service's reader keeps the physical layout).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::ai::offline {

// The section heading a line consists of, without decoration ("一、", "【】",
// "：", an English subtitle such as "EDUCATION"); nothing for other lines.
std::optional<std::string> heading_word(std::string_view line);

// The text's lines in reading order, trimmed, empty lines dropped.
std::vector<std::string> resume_lines(std::string_view text);

}  // namespace lumora::ai::offline
