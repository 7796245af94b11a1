/*
 * Turns free resume text into "- " bullet points by rules, and applies that to each section of a
 * profile with a note beside it. Text is split into lines and then sentences. Each sentence loses
 * any list marker, one leading first-person opening, filler words, and trailing commas or full
 * stops. Non-empty sentences become points in their original order.
 */
#include "ai/offline/profile_rewrite.hpp"

#include "ai/offline/list_items.hpp"
#include "ai/offline/offline_mark.hpp"
#include "ai/text/utf8.hpp"

namespace lumora::ai::offline {

std::string rewrite_resume_text(std::string_view input) {
  std::vector<std::string> points;
  for (const auto& line : text::split_lines(input)) {
    // Splits on the full-width full stop, full- and half-width semicolons and the full-width
    // exclamation mark. Commas stay inside a point.
    for (auto sentence : text::split_any(line, {"。", "；", ";", "！"})) {
      sentence = strip_list_marker(sentence);
      // Longer openings are tried first, so 我主要 is removed whole rather than leaving 主要 after
      // stripping 我. Only one opening is removed per sentence.
      for (std::string_view opening : {"我主要", "我们", "本人", "我"})
        if (sentence.rfind(opening, 0) == 0) {
          sentence.erase(0, opening.size());
          break;
        }
      for (std::string_view filler : {"一些", "一定的", "比较", "非常", "基本上", "大概"})
        sentence = text::replace_all(sentence, filler, "");
      sentence = text::trim(sentence);
      while (!sentence.empty() && (sentence.back() == ',' || sentence.back() == '.')) sentence.pop_back();
      // The full-width comma is three bytes in UTF-8, hence the 3-byte compare. Only one trailing
      // full-width comma is removed.
      if (sentence.size() >= 3 && sentence.compare(sentence.size() - 3, 3, "，") == 0)
        sentence.erase(sentence.size() - 3);
      if (!sentence.empty()) points.push_back(sentence);
    }
  }
  // No usable sentence gives an empty string, not a lone bullet.
  if (points.empty()) return {};
  std::string out;
  for (const auto& p : points) out += (out.empty() ? "- " : "\n- ") + p;
  return out;
}

std::string rewrite_note(std::string_view rewritten) {
  // The note asks for quantified results only when text::measure finds no numbers in the rewritten
  // text.
  return text::measure(rewritten).numbers > 0 ? "离线规则优化：已整理为要点格式，未改动事实内容"
                                              : "离线规则优化：已整理为要点格式；建议补充可量化的真实成果";
}

Json rewrite_profile_sections(const Json& profile) {
  Json sections = Json::array();
  const Json empty = Json::array();
  // A profile without an array under sections yields {sections: []}.
  const Json& in = profile.is_object() && profile.contains("sections") && profile["sections"].is_array()
                       ? profile["sections"]
                       : empty;
  for (const auto& section : in) {
    Json s = Json::object();
    s["title"] = text_at(section, "title");
    s["content"] = rewrite_resume_text(text_at(section, "content"));
    // The note about how the text was made stays beside it: the content is what the user
    // takes over into the resume, word for word.
    s["note"] = rewrite_note(s["content"].get<std::string>());
    sections.push_back(std::move(s));
  }
  Json out = Json::object();
  out["sections"] = std::move(sections);
  return out;
}

}  // namespace lumora::ai::offline
