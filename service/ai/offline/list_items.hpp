#pragma once
// Items of a list written by hand: numbering and bullets removed, long lines
// split at full-width semicolons. Also "标签：值" lines.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::ai::offline {

std::string strip_list_marker(std::string_view line);
std::vector<std::string> list_items(const std::vector<std::string>& lines);

// The value after the first of the labels that starts the text and is followed by a colon.
std::optional<std::string> label_value(std::string_view text, const std::vector<std::string_view>& labels);

}  // namespace lumora::ai::offline
