#include "ai/offline/resume_layout.hpp"

#include "ai/offline/resume_dates.hpp"
#include "ai/text/utf8.hpp"

#include <re2/re2.h>

#include <algorithm>

namespace lumora::ai::offline {
namespace {

const std::vector<std::string_view>& heading_words() {
  static const std::vector<std::string_view> kWords = {
      "基本信息", "个人信息", "联系方式", "求职意向", "求职目标", "期望工作", "教育背景", "教育经历", "学习经历",
      "工作经历", "工作经验", "职业经历", "实习经历", "实习经验", "实践经历", "项目经历", "项目经验", "荣誉证书",
      "荣誉奖项", "获奖情况", "获奖经历", "所获荣誉", "资格证书", "技能证书", "证书",     "荣誉",     "专业技能",
      "技能特长", "个人技能", "自我评价", "个人优势", "个人总结", "自我介绍", "个人评价", "个人简介",
  };
  return kWords;
}

// Labels that open a field of the header: in a run-together page each starts a line of its own.
const std::vector<std::string_view>& field_labels() {
  static const std::vector<std::string_view> kLabels = {
      "姓名",     "电话",     "手机",     "联系电话", "手机号",   "邮箱",     "电子邮箱", "Email",    "E-mail",
      "性别",     "年龄",     "出生年月", "出生日期", "籍贯",     "现居",     "现居地",   "政治面貌", "工作年限",
      "工作经验", "求职意向", "意向岗位", "期望职位", "目标岗位", "应聘岗位", "求职岗位", "意向城市", "期望城市",
      "工作城市", "期望地点", "期望薪资", "期望月薪", "薪资要求", "到岗时间", "入职时间", "学历",     "毕业院校",
  };
  return kLabels;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool starts_with_label(std::string_view token) {
  for (auto label : field_labels()) {
    if (!starts_with(token, label)) continue;
    const auto rest = token.substr(label.size());
    if (starts_with(rest, "：") || starts_with(rest, ":")) return true;
  }
  return false;
}

// Bullets only: a lone "-" is as likely the dash of a date range split into pieces.
bool is_list_marker(std::string_view token) {
  for (std::string_view m : {"•", "●", "▪", "◆", "■", "★", "·"})
    if (starts_with(token, m)) return true;
  return false;
}

bool ends_sentence(std::string_view token) {
  for (std::string_view end : {"。", "；", ";", "！"})
    if (token.size() >= end.size() && token.substr(token.size() - end.size()) == end) return true;
  return false;
}

std::string normalize_spaces(std::string_view in) {
  std::string s(in);
  s = text::replace_all(s, "\r", "");
  s = text::replace_all(s, "\t", "    ");
  s = text::replace_all(s, "\u3000", "  ");  // ideographic space
  s = text::replace_all(s, "\u00a0", " ");
  return s;
}

// OCR reads the wide gap between two fields as a stray quote ("”湖南大学”机械工程”本科"). Quotes
// that pair up are the writer's and stay; unpaired ones go back to being a gap.
std::string stray_quotes_as_gaps(std::string line) {
  const auto opening = text::count_occurrences(line, {"“"});
  const auto closing = text::count_occurrences(line, {"”"});
  if (opening == closing) return line;
  line = text::replace_all(line, "“", "  ");
  return text::replace_all(line, "”", "  ");
}

std::vector<std::string> raw_lines(std::string_view text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    out.push_back(stray_quotes_as_gaps(std::string(text.substr(start, end - start))));
    start = end + 1;
  }
  return out;
}

// Columns side by side: the left piece of a line, a wide gap, the right piece.
struct Split {
  std::string left, right;
};

Split split_at_gap(const std::string& line) {
  constexpr std::size_t kGap = 4;
  const auto first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // A line that starts far in belongs to the right column only.
  if (first >= 12) return {"", text::trim(line)};
  const auto gap = line.find(std::string(kGap, ' '), first);
  if (gap == std::string::npos) return {text::trim(line), ""};
  const auto after = line.find_first_not_of(' ', gap);
  if (after == std::string::npos) return {text::trim(line), ""};
  return {text::trim(line.substr(0, gap)), text::trim(line.substr(after))};
}

// A page laid out in two columns reads left column first, then right column. It is taken for one
// when several lines carry a wide gap and a section heading stands right of such a gap.
std::vector<std::string> columns_in_order(const std::vector<std::string>& lines) {
  std::vector<Split> splits;
  std::size_t gapped = 0;
  bool heading_on_right = false;
  for (const auto& line : lines) {
    auto s = split_at_gap(line);
    if (!s.left.empty() && !s.right.empty()) ++gapped;
    if (!s.right.empty() && heading_word(s.right)) heading_on_right = true;
    splits.push_back(std::move(s));
  }
  std::vector<std::string> out;
  if (gapped < 3 || !heading_on_right) {
    for (const auto& line : lines)
      if (auto t = text::trim(line); !t.empty()) out.push_back(std::move(t));
    return out;
  }
  for (const auto& s : splits)
    if (!s.left.empty()) out.push_back(s.left);
  for (const auto& s : splits)
    if (!s.right.empty()) out.push_back(s.right);
  return out;
}

std::vector<std::string> space_tokens(const std::string& line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const auto end = line.find(' ', i);
    const auto stop = end == std::string::npos ? line.size() : end;
    if (stop > i) out.push_back(line.substr(i, stop - i));
    i = stop;
  }
  return out;
}

// A page run together into one line: a new line starts at every heading, field label, date range,
// list marker and after every finished sentence.
std::vector<std::string> unjoin(const std::string& line) {
  const auto tokens = space_tokens(line);
  std::vector<std::string> out;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) out.push_back(current);
    current.clear();
  };
  bool after_heading = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const auto& token = tokens[i];
    std::string rest;
    for (std::size_t j = i; j < tokens.size() && j < i + 6; ++j) rest += (j == i ? "" : " ") + tokens[j];
    const bool heading = heading_word(token).has_value();
    const bool breaks = heading || after_heading || starts_with_label(token) || starts_date_range(rest) ||
                        is_list_marker(token) || (i > 0 && ends_sentence(tokens[i - 1]));
    if (breaks) flush();
    current += (current.empty() ? "" : " ") + token;
    after_heading = heading;
  }
  flush();
  return out;
}

}  // namespace

std::optional<std::string> heading_word(std::string_view line) {
  std::string s = text::trim(line);
  if (text::char_count(s) > 30) return std::nullopt;
  static const RE2 kNumbering(
      R"(^(?:[一二三四五六七八九十]+\s*[、.．]|[(（][一二三四五六七八九十][)）]|0?\d\s*[、.．]?)\s*)");
  RE2::Replace(&s, kNumbering, "");
  for (std::string_view deco :
       {"【", "】", "[", "]", "#", "*", "■", "●", "◆", "▶", "|", "｜", "—", "=", "_", "/", "：", ":"})
    s = text::replace_all(s, deco, " ");
  s = text::trim(s);
  // An English subtitle ("教育背景 EDUCATION", "Work Experience 工作经历") does not change the heading.
  std::string chinese;
  for (char32_t c : text::decode(s))
    if (!(c < 0x80 && (std::isalpha(static_cast<int>(c)) || c == ' ' || c == '&' || c == '-')))
      chinese += text::encode(std::u32string(1, c));
  chinese = text::trim(chinese);
  for (auto word : heading_words())
    if (chinese == word) return std::string(word);
  return std::nullopt;
}

std::vector<std::string> resume_lines(std::string_view text_in) {
  const auto text = normalize_spaces(text_in);
  std::vector<std::string> out;
  for (const auto& line : columns_in_order(raw_lines(text))) {
    if (text::char_count(line) <= 120) {
      out.push_back(line);
      continue;
    }
    for (auto& piece : unjoin(line)) out.push_back(std::move(piece));
  }
  return out;
}

}  // namespace lumora::ai::offline
