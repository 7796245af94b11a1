#include "ai/offline/resume_fill.hpp"

#include "ai/offline/list_items.hpp"
#include "ai/offline/resume_dates.hpp"
#include "ai/offline/resume_layout.hpp"
#include "ai/text/utf8.hpp"

#include <re2/re2.h>

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumora::ai::offline {
namespace {

enum class Block { basic, target, education, work, internship, projects, honors, skills, summary };

std::optional<Block> block_of_word(std::string_view word) {
  static const std::vector<std::pair<std::string_view, Block>> kWords = {
      {"基本信息", Block::basic},      {"个人信息", Block::basic},      {"联系方式", Block::basic},
      {"求职意向", Block::target},     {"求职目标", Block::target},     {"期望工作", Block::target},
      {"教育背景", Block::education},  {"教育经历", Block::education},  {"学习经历", Block::education},
      {"工作经历", Block::work},       {"工作经验", Block::work},       {"职业经历", Block::work},
      {"实习经历", Block::internship}, {"实习经验", Block::internship}, {"实践经历", Block::internship},
      {"项目经历", Block::projects},   {"项目经验", Block::projects},   {"荣誉证书", Block::honors},
      {"荣誉奖项", Block::honors},     {"获奖情况", Block::honors},     {"获奖经历", Block::honors},
      {"所获荣誉", Block::honors},     {"资格证书", Block::honors},     {"证书", Block::honors},
      {"荣誉", Block::honors},         {"技能证书", Block::honors},     {"专业技能", Block::skills},
      {"技能特长", Block::skills},     {"个人技能", Block::skills},     {"自我评价", Block::summary},
      {"个人优势", Block::summary},    {"个人总结", Block::summary},    {"自我介绍", Block::summary},
      {"个人评价", Block::summary},    {"个人简介", Block::summary},
  };
  for (const auto& [w, block] : kWords)
    if (w == word) return block;
  return std::nullopt;
}

std::optional<Block> block_of(std::string_view line) {
  auto word = heading_word(line);
  return word ? block_of_word(*word) : std::nullopt;
}

// "个人总结：热爱技术……" opens its block and already holds its first line.
std::optional<std::pair<Block, std::string>> heading_with_text(std::string_view line) {
  for (std::string_view word :
       {"自我评价", "个人优势", "个人总结", "自我介绍", "个人评价", "个人简介", "荣誉证书", "荣誉奖项", "获奖情况",
        "资格证书", "技能证书", "证书", "专业技能", "技能特长", "个人技能"}) {
    if (auto value = label_value(text::trim(line), {word})) return std::make_pair(*block_of_word(word), *value);
  }
  return std::nullopt;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Words that label a field of the header; never a value of their own (OCR gives "手机 : 138…").
const std::vector<std::string_view>& field_label_words() {
  static const std::vector<std::string_view> kWords = {
      "姓名",     "名字",     "电话",     "手机",     "联系电话", "手机号",   "邮箱",     "电子邮箱", "性别",
      "年龄",     "出生年月", "出生日期", "生日",     "籍贯",     "现居",     "现居地",   "地址",     "民族",
      "政治面貌", "学历",     "专业",     "工作年限", "工作经验", "求职意向", "意向岗位", "期望职位", "目标岗位",
      "应聘岗位", "求职岗位", "意向城市", "期望城市", "工作城市", "期望地点", "期望薪资", "期望月薪", "薪资要求",
      "到岗时间", "入职时间", "微信",     "Email",    "E-mail",   "Tel",      "Phone"};
  return kWords;
}

bool is_field_label(std::string_view part) {
  const auto t = text::trim(part);
  for (auto label : field_label_words())
    if (t == label || starts_with(t, std::string(label) + "：") || starts_with(t, std::string(label) + ":"))
      return true;
  return false;
}

// The value of a labelled field on one line. Resumes write "标签：值", "标签 : 值" (OCR, Word
// tables), "标签 值" without a colon, or the label and the value in two cells of a table row.
std::optional<std::string> labelled_on_line(std::string_view line, const std::vector<std::string_view>& labels) {
  const auto parts = text::split_any(line, {"|", "｜", "  ", "\t"});
  for (std::size_t i = 0; i < parts.size(); ++i) {
    for (auto label : labels) {
      if (!starts_with(parts[i], label)) continue;
      const std::string_view after = std::string_view(parts[i]).substr(label.size());
      auto rest = text::trim(after);
      std::string value;
      if (starts_with(rest, "：") || starts_with(rest, ":")) {
        value = text::trim(std::string_view(rest).substr(starts_with(rest, ":") ? 1 : std::string_view("：").size()));
        if (value.empty() && i + 1 < parts.size() && !is_field_label(parts[i + 1])) value = parts[i + 1];
      } else if (rest.empty()) {
        if (i + 1 < parts.size() && !is_field_label(parts[i + 1])) value = parts[i + 1];
      } else if (starts_with(after, " ")) {
        value = rest;
      }
      if (!value.empty() && !is_field_label(value)) return value;
    }
  }
  return std::nullopt;
}

std::optional<std::string> labelled(const std::vector<std::string>& lines,
                                    const std::vector<std::string_view>& labels) {
  for (const auto& line : lines)
    if (auto value = labelled_on_line(line, labels)) return value;
  return std::nullopt;
}

std::vector<std::string> tokens(std::string_view s) {
  return text::split_any(s, {"|", "｜", " ", "\t", "/", "·", "，", ",", "　"});
}

bool ascii_phrase(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The pieces of an entry's head. Where wide gaps set the fields apart ("Shopee  Regional Marketing
// Manager"), an English phrase between them stays whole; Chinese words still split at spaces.
std::vector<std::string> head_tokens(std::string_view s) {
  // Names and titles hold no quotes: in a head they are OCR's reading of a gap.
  if (s.find("  ") == std::string_view::npos && !text::contains_any(s, {"“", "”"})) return tokens(s);
  std::vector<std::string> out;
  for (auto& field : text::split_any(s, {"  ", "|", "｜", "\t", "　", "“", "”"})) {
    if (ascii_phrase(field))
      out.push_back(field);
    else
      for (auto& t : tokens(field)) out.push_back(std::move(t));
  }
  return out;
}

// Job titles: 工程师, 经理, 审计员, 招聘专家, HRBP, Regional Marketing Manager.
bool is_role_word(std::string_view token) {
  if (text::contains_any(token, {"工程师", "经理", "专员",   "主管", "总监",   "助理", "开发",   "设计师",
                                 "分析师", "运营", "实习生", "顾问", "负责人", "产品", "架构师", "会计",
                                 "教师",   "编辑", "专家",   "HRBP", "主任",   "组长", "程序员", "研究员"}))
    return true;
  if (token.size() >= 3 && token.substr(token.size() - 3) == "员") return true;
  const auto lower = text::to_lower_ascii(token);
  for (std::string_view w : {"manager", "engineer", "director", "intern", "analyst", "specialist", "developer",
                             "designer", "consultant", "officer", "scientist", "architect", "lead", "head"})
    if (lower.size() >= w.size() && lower.compare(lower.size() - w.size(), w.size(), w) == 0) return true;
  return false;
}

const std::vector<std::string_view> kDegrees = {"博士", "硕士", "研究生", "本科", "学士",
                                                "大专", "专科", "高中",   "中专", "MBA"};

std::string degree_of(std::string_view token) {
  for (auto d : kDegrees) {
    if (!text::contains(token, d)) continue;
    if (d == "研究生") return "硕士";
    if (d == "学士") return "本科";
    if (d == "专科") return "大专";
    if (d == "中专") return "高中/中专";
    if (d == "高中") return "高中/中专";
    if (d == "MBA") return "硕士";
    return std::string(d);
  }
  return {};
}

// Lines that describe work rather than name it: they open with a verb or read as a sentence.
bool is_sentence(std::string_view line) {
  if (text::contains_any(line, {"，", "。", "；", ";", "：", "、"})) return true;
  // A role alone on its line ("负责人") names, though it opens like a duty.
  if (text::char_count(line) <= 8 && is_role_word(text::trim(line))) return false;
  if (text::char_count(line) > 30) return true;
  for (std::string_view verb : {"负责", "参与", "主导", "完成", "协助", "带领", "设计", "开发", "优化", "推动", "实现",
                                "搭建", "获得", "熟悉", "掌握"})
    if (line.substr(0, verb.size()) == verb) return true;
  return !strip_list_marker(line).empty() && strip_list_marker(line) != text::trim(line);
}

bool ends_with_any(std::string_view s, std::initializer_list<std::string_view> ends) {
  for (auto e : ends)
    if (s.size() >= e.size() && s.substr(s.size() - e.size()) == e) return true;
  return false;
}

bool starts_item(std::string_view line) {
  for (std::string_view m : {"•", "●", "▪", "◆", "■", "★", "·", "-", "*", "①", "②", "③", "④", "⑤"})
    if (starts_with(line, m)) return true;
  return line.size() > 1 && std::isdigit(static_cast<unsigned char>(line[0])) &&
         (starts_with(line.substr(1), "、") || starts_with(line.substr(1), ".") || starts_with(line.substr(1), "."));
}

// Lines as a person wrote them. A PDF breaks a paragraph wherever the column ends ("报表产出时" /
// "间由 2 天缩短到 2 小时"): a line as long as the longest of the block, without an end mark, goes
// on in the next one unless that starts a new item. OCR reads a bullet as a leading "。".
std::vector<std::string> paragraphs(const std::vector<std::string>& lines_in) {
  std::vector<std::string> lines;
  for (auto line : lines_in) {
    while (starts_with(line, "。") || starts_with(line, "，"))
      line = text::trim(std::string_view(line).substr(std::string_view("。").size()));
    if (!line.empty()) lines.push_back(std::move(line));
  }
  std::size_t longest = 0;
  for (const auto& line : lines) longest = std::max(longest, text::char_count(line));
  std::vector<std::string> out;
  bool open = false;  // the last line ran to the full width without ending
  for (const auto& line : lines) {
    if (open && !out.empty() && !starts_item(line)) {
      auto& prev = out.back();
      const bool ascii_seam =
          static_cast<unsigned char>(prev.back()) < 0x80 && static_cast<unsigned char>(line.front()) < 0x80;
      prev += (ascii_seam ? " " : "") + line;
    } else {
      out.push_back(line);
    }
    const auto n = text::char_count(line);
    open = longest >= 20 && n >= 12 && n * 10 >= longest * 8 &&
           !ends_with_any(line, {"。", "；", ";", "！", "？", "!", "?", "：", ":"});
  }
  return out;
}

struct Head {
  std::string start, end;
  std::string words;          // the entry's name, role and the like
  std::string first_content;  // a sentence that followed them on the same line
};

Head head_of(const DateRange& range) {
  Head h{range.start, range.end, "", ""};
  const std::string rest = text::trim(range.before + " " + range.after);
  // Names come first; from the first sentence on, the line is content and keeps its punctuation.
  std::size_t at = 0;
  while (at < rest.size()) {
    const auto end = rest.find(' ', at);
    const std::string token = rest.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!token.empty() && is_sentence(token)) {
      h.first_content = text::trim(rest.substr(at));
      break;
    }
    h.words += (h.words.empty() ? "" : " ") + token;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  h.words = text::trim(h.words);
  return h;
}

Json entry(Block block, const Head& head, const std::vector<std::string>& body_in) {
  std::string name, secondary, role;
  std::vector<std::string> rest;  // words of the head that name nothing: kept as content, never dropped
  for (const auto& token : head_tokens(head.words)) {
    if (block == Block::education) {
      if (name.empty() &&
          text::contains_any(token, {"大学", "学院", "学校", "University", "College", "中学", "Institute", "School"}))
        name = token;
      else if (role.empty() && !degree_of(token).empty())
        role = degree_of(token);
      else if (secondary.empty())
        secondary = token;
      else
        rest.push_back(token);
    } else if (block == Block::projects) {
      if (name.empty())
        name = token;
      else if (role.empty() &&
               (is_role_word(token) || text::contains_any(token, {"成员", "设计", "主导", "Owner", "owner"})))
        role = token;
      else if (secondary.empty())
        secondary = token;
      else
        rest.push_back(token);
    } else {
      if (name.empty() && text::contains_any(token, {"公司", "集团", "科技", "银行", "有限", "工作室", "研究院", "医院",
                                                     "学校", "事务所"}))
        name = token;
      else if (role.empty() && is_role_word(token))
        role = token;
      else
        rest.push_back(token);
    }
  }
  // A company without a telling word ("美团") is the first word left over, the next one its department.
  if (block != Block::education && block != Block::projects) {
    if (name.empty() && !rest.empty()) name = rest.front(), rest.erase(rest.begin());
    if (secondary.empty() && !rest.empty()) secondary = rest.front(), rest.erase(rest.begin());
  }
  std::vector<std::string> body;
  if (!rest.empty()) {
    std::string extra;
    for (const auto& t : rest) extra += (extra.empty() ? "" : " ") + t;
    body.push_back(extra);
  }
  if (!head.first_content.empty()) body.push_back(head.first_content);
  body.insert(body.end(), body_in.begin(), body_in.end());
  std::string content;
  for (const auto& line : paragraphs(body)) content += (content.empty() ? "" : "\n") + line;
  Json e = Json::object();
  e["name"] = name;
  e["secondary"] = secondary;
  e["role"] = role;
  e["start_date"] = head.start;
  e["end_date"] = head.end;
  e["content"] = content;
  return e;
}

// Up to two short lines at the end of `lines` that name an entry rather than describe it; they
// are taken out of `lines`.
std::string name_lines_above(std::vector<std::string>& lines) {
  std::string words;
  for (int n = 0; n < 2 && !lines.empty(); ++n) {
    const auto& last = lines.back();
    if (is_sentence(last) || text::char_count(last) > 30 || find_date_range(last) || starts_item(last)) break;
    words = last + (words.empty() ? "" : "  " + words);
    lines.pop_back();
  }
  return words;
}

// Entries of one block. The name line of an entry sits on its date line, just above it, or just
// below it; the first entry shows which, and the others follow the same layout.
Json entries_of(Block block, const std::vector<std::string>& lines) {
  enum class NameAt { unknown, above, below };
  NameAt name_at = NameAt::unknown;
  Json list = Json::array();
  std::optional<Head> head;
  std::vector<std::string> body;
  std::vector<std::string> before;  // lines before the first dated line
  auto flush = [&] {
    if (!head) return;
    if (head->words.empty() && head->first_content.empty() && !body.empty() && !is_sentence(body.front()) &&
        name_at != NameAt::above) {
      head->words = body.front();
      body.erase(body.begin());
      name_at = NameAt::below;
    }
    list.push_back(entry(block, *head, body));
    body.clear();
  };
  for (const auto& line : lines) {
    if (auto range = find_date_range(line)) {
      Head next = head_of(*range);
      if (!head) {
        // The lines above the first dates name the entry ("低代码平台" over "2021.03-2022.01
        // 前端负责人"; "浙江大学" over "信息管理 本科"; a project over its role "负责人").
        if (auto words = name_lines_above(before); !words.empty()) {
          next.words = text::trim(words + "  " + next.words);
          name_at = NameAt::above;
        }
      } else if (name_at == NameAt::above) {
        // The same layout for the next entries: the company stands above its date line,
        // also when the date line carries the job title.
        if (auto words = name_lines_above(body); !words.empty()) next.words = text::trim(words + "  " + next.words);
      }
      flush();
      head = next;
      continue;
    }
    if (head)
      body.push_back(line);
    else
      before.push_back(line);
  }
  flush();
  if (list.empty() && !before.empty()) {
    // No dates at all: the first line names the entry when it reads as a name.
    Head undated;
    std::vector<std::string> rest = before;
    if (!is_sentence(before.front())) {
      undated.words = before.front();
      rest.erase(rest.begin());
    }
    list.push_back(entry(block, undated, rest));
  }
  return list;
}

std::string work_years_option(std::string_view text_in) {
  if (text::contains_any(text_in, {"应届", "在校"})) return "应届/在校";
  // A number of one or two digits, then 年: "4年", "10 年以上"; the 19 of "2019年" is no count of years.
  for (std::size_t i = 0; i < text_in.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text_in[i])) ||
        (i > 0 && std::isdigit(static_cast<unsigned char>(text_in[i - 1]))))
      continue;
    std::size_t j = i;
    while (j < text_in.size() && std::isdigit(static_cast<unsigned char>(text_in[j]))) ++j;
    if (j - i > 2) continue;
    std::size_t k = j;
    while (k < text_in.size() && text_in[k] == ' ' && k - j < 4) ++k;
    if (text_in.substr(k, std::string_view("年").size()) != "年") continue;
    const int y = std::stoi(std::string(text_in.substr(i, j - i)));
    if (y < 1) return "1年以内";
    if (y < 3) return "1-3年";
    if (y < 5) return "3-5年";
    if (y < 10) return "5-10年";
    return "10年以上";
  }
  return {};
}

// RE2 runs in linear time, whatever the text: no user text goes through a backtracking matcher.
std::string find_mobile(std::string_view all) {
  // Digits on either side mean a longer number (an ID card, an order number), not a mobile.
  static const RE2 kMobile(R"((?:^|[^\d])(?:\+?86[ -]?)?(1[3-9]\d)[ -]?(\d{4})[ -]?(\d{4})(?:$|[^\d]))");
  std::string a, b, c;
  return RE2::PartialMatch(all, kMobile, &a, &b, &c) ? a + b + c : std::string();
}

std::string find_email(std::string_view all) {
  static const RE2 kEmail(R"(([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,}))");
  std::string found;
  return RE2::PartialMatch(all, kEmail, &found) ? found : std::string();
}

// A person's name: two to four Chinese characters that are no heading, title or job word.
bool looks_like_name(std::string_view word) {
  const auto cps = text::decode(word);
  if (cps.size() < 2 || cps.size() > 4 || !std::all_of(cps.begin(), cps.end(), text::is_cjk)) return false;
  if (block_of(word) || !degree_of(word).empty() || is_field_label(word)) return false;
  return !text::contains_any(word,
                             {"简历", "信息", "经理", "工程师", "设计", "专员", "主管", "总监", "运营", "开发", "产品",
                              "分析", "销售", "会计", "老师",   "教师", "助理", "顾问", "求职", "意向", "男",   "女"});
}

std::string find_name(const std::vector<std::string>& head_lines) {
  if (auto v = labelled(head_lines, {"姓名", "名字"})) return *v;
  // On most resumes the name opens one of the first lines.
  for (std::size_t i = 0; i < head_lines.size() && i < 3; ++i) {
    if (looks_like_name(head_lines[i])) return head_lines[i];
    auto first = tokens(head_lines[i]);
    if (!first.empty() && looks_like_name(first.front())) return first.front();
  }
  return {};
}

std::string find_gender(const std::vector<std::string>& head_lines) {
  if (auto v = labelled(head_lines, {"性别"})) return *v == "男" || *v == "女" ? *v : "其他";
  for (const auto& line : head_lines)
    for (const auto& token : tokens(line))
      if (token == "男" || token == "女") return token;
  return {};
}

std::string find_birthdate(const std::vector<std::string>& head_lines) {
  auto v = labelled(head_lines, {"出生年月", "出生日期", "生日"});
  if (!v) return {};
  static const RE2 kFull(R"(((?:19|20)\d{2})\s*(?:\.|-|/|年)\s*(\d{1,2})(?:\s*(?:\.|-|/|月)\s*(\d{1,2}))?)");
  std::string year, month, day;
  if (!RE2::PartialMatch(*v, kFull, &year, &month, &day)) return *v;
  auto two = [](std::string d) {
    if (d.size() == 1) d.insert(d.begin(), '0');
    return d;
  };
  std::string out = year + "-" + two(month);
  if (!day.empty()) out += "-" + two(day);
  return out;
}

}  // namespace

Json fill_profile_from_text(std::string_view resume_text) {
  const auto lines = resume_lines(resume_text);
  std::map<Block, std::vector<std::string>> blocks;
  std::vector<std::string> head_lines;  // before the first block heading, plus the basic and target blocks
  std::optional<Block> current;
  for (const auto& line : lines) {
    if (auto b = block_of(line)) {
      current = b;
      continue;
    }
    if (auto opened = heading_with_text(line)) {
      current = opened->first;
      blocks[*current].push_back(opened->second);
      continue;
    }
    if (!current)
      head_lines.push_back(line);
    else
      blocks[*current].push_back(line);
  }
  for (auto b : {Block::basic, Block::target}) head_lines.insert(head_lines.end(), blocks[b].begin(), blocks[b].end());

  Json p = Json::object();
  p["name"] = find_name(head_lines);
  p["mobile"] = find_mobile(resume_text);
  p["email"] = find_email(resume_text);
  p["gender"] = find_gender(head_lines);
  p["birthdate"] = find_birthdate(head_lines);
  std::string years = labelled(head_lines, {"工作年限", "工作经验"}).value_or("");
  p["work_years"] = work_years_option(years.empty() ? std::string() : years);
  if (p["work_years"].get<std::string>().empty()) {
    for (const auto& line : head_lines)
      if (text::contains(line, "工作经验") || text::contains(line, "应届")) {
        p["work_years"] = work_years_option(line);
        break;
      }
  }
  p["target_title"] =
      labelled(head_lines, {"求职意向", "意向岗位", "期望职位", "目标岗位", "应聘岗位", "求职岗位"}).value_or("");
  // Under a 求职意向 heading the wanted position often stands without a label: "Java开发工程师 | 杭州".
  if (p["target_title"].get<std::string>().empty() && !blocks[Block::target].empty()) {
    const auto first = tokens(blocks[Block::target].front());
    if (!first.empty() &&
        !label_value(first.front(), {"意向城市", "期望城市", "期望薪资", "到岗时间", "入职时间", "工作城市"}) &&
        text::char_count(first.front()) <= 20 && !text::contains(first.front(), "：") &&
        !text::contains(first.front(), ":"))
      p["target_title"] = first.front();
  }
  p["intended_city"] = labelled(head_lines, {"意向城市", "期望城市", "工作城市", "期望地点"}).value_or("");
  p["expected_salary"] = labelled(head_lines, {"期望薪资", "期望月薪", "薪资要求"}).value_or("");
  p["available_date"] = labelled(head_lines, {"到岗时间", "入职时间"}).value_or("");
  p["education"] = entries_of(Block::education, blocks[Block::education]);
  p["work"] = entries_of(Block::work, blocks[Block::work]);
  p["internship"] = entries_of(Block::internship, blocks[Block::internship]);
  p["projects"] = entries_of(Block::projects, blocks[Block::projects]);

  std::vector<std::string> honors;
  for (const auto& line : blocks[Block::honors])
    for (auto& piece : text::split_any(strip_list_marker(line), {"、", "，", ",", "；", ";"})) honors.push_back(piece);
  p["honors"] = to_json_list(honors);

  std::string summary;
  for (const auto& line : paragraphs(blocks[Block::summary])) summary += (summary.empty() ? "" : "\n") + line;
  if (!blocks[Block::skills].empty()) {
    summary += summary.empty() ? "专业技能：" : "\n专业技能：";
    bool first = true;
    for (const auto& line : blocks[Block::skills]) {
      summary += (first ? "" : "；") + strip_list_marker(line);
      first = false;
    }
  }
  p["summary"] = summary;
  // What the text does not hold is left out: an empty list would replace what the user already has.
  Json found = Json::object();
  for (auto& [key, value] : p.items())
    if (!((value.is_string() && value.get<std::string>().empty()) || (value.is_array() && value.empty())))
      found[key] = value;
  return found;
}

}  // namespace lumora::ai::offline
