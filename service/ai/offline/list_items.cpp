/*
 * Turns hand-written list lines into clean items, and reads "label: value" lines. list_items
 * splits each line at ASCII and full-width semicolons. It passes each piece to strip_list_marker
 * to drop a leading number or bullet, then removes trailing commas, semicolons and full stops.
 * label_value works on its own, one text at a time.
 */
#include "ai/offline/list_items.hpp"

#include "ai/text/utf8.hpp"

#include <cctype>

#include <re2/re2.h>

namespace lumora::ai::offline {

// Group 1 is the marker plus the spaces after it, and group 2 is the marker alone. The digit test
// looks at the byte right after group 2, so "1. 5" still loses its marker while "1.5" keeps it.
std::string strip_list_marker(std::string_view line) {
  // "1." and "1:" are markers only when no digit follows ("1.5 年", "10:30" are text).
  static const RE2 kMarker(
      R"(^(((?:\(|（)?\d{1,2}(?:\)|）|\.|、|:|：)|[-*]|•|·|●|▪|◆|■|★|①|②|③|④|⑤|⑥|⑦|⑧|⑨|⑩|(?:一|二|三|四|五|六|七|八|九|十)、)\s*))");
  std::string s(line);
  std::string whole, prefix;
  if (RE2::PartialMatch(s, kMarker, &whole, &prefix)) {
    const char last = prefix.back();
    const bool number_goes_on = (last == '.' || last == ':') && s.size() > prefix.size() &&
                                std::isdigit(static_cast<unsigned char>(s[prefix.size()]));
    if (!number_goes_on) s.erase(0, whole.size());
  }
  return text::trim(s);
}

std::vector<std::string> list_items(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& line : lines) {
    for (auto& piece : text::split_any(line, {"；", ";"})) {
      auto item = strip_list_marker(piece);
      while (!item.empty() && (item.back() == ';' || item.back() == ',')) item.pop_back();
      for (std::string_view end : {"；", "。", "，"})
        if (item.size() >= end.size() && item.compare(item.size() - end.size(), end.size(), end) == 0)
          item.erase(item.size() - end.size());
      // Trimming again removes spaces that were left in front of the punctuation just removed.
      item = text::trim(item);
      if (!item.empty()) out.push_back(std::move(item));
    }
  }
  return out;
}

// Tries the labels in order, and a label that matches but has an empty value after its colon does
// not stop the search. With labels {薪资}, the text 薪资：15k gives 15k, but 薪资 15k gives nothing
// because the colon must follow the label at once.
std::optional<std::string> label_value(std::string_view text, const std::vector<std::string_view>& labels) {
  for (auto label : labels) {
    if (text.substr(0, label.size()) != label) continue;
    const auto rest = text.substr(label.size());
    for (std::string_view colon : {"：", ":"}) {
      if (rest.substr(0, colon.size()) == colon) {
        auto value = text::trim(rest.substr(colon.size()));
        if (!value.empty()) return value;
      }
    }
  }
  return std::nullopt;
}

}  // namespace lumora::ai::offline
