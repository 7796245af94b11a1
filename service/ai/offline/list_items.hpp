#pragma once
// Items of a list written by hand: numbering and bullets removed, long lines
// split at full-width semicolons.
#include <string>
#include <string_view>
#include <vector>

namespace lumora::ai::offline {

std::string stripListMarker(std::string_view line);
std::vector<std::string> listItems(const std::vector<std::string>& lines);

}  // namespace lumora::ai::offline
