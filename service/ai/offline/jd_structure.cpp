/*
 * Turns the raw text of a job post into a JSON record: title, company, salary, experience,
 * education, duty and requirement lists, skills and a one-sentence description. structure_jd first
 * runs read_sections, which files each line under the section its latest heading opened. It also
 * takes "标签：值" lines into JdFields, and keeps lines before any heading as loose. read_loose_lines
 * then mines those loose lines for header facts, a title and an employer. Fields still empty are
 * searched for in the whole text, so labelled and header values always win over those whole-text
 * guesses.
 */
#include "ai/offline/jd_structure.hpp"

#include "ai/offline/list_items.hpp"
#include "ai/offline/offline_mark.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <optional>
#include <string>
#include <vector>

#include <cctype>

#include <re2/re2.h>

namespace lumora::ai::offline {
namespace {

// Description: a general "职位描述" block that mixes duties and requirements.
enum class Section { none, duties, description, requirements, other };

// A recognised heading: the section it opens and any text after its colon, which is filed under
// that section.
struct Heading {
  Section section;
  std::string rest;  // text after the heading on the same line
};

// Longer words first where one starts another ("职位描述" before "职位").
const std::vector<std::pair<std::string_view, Section>>& heading_words() {
  // find_heading stops at the first word the line starts with, so a word must come before any
  // shorter word that begins it ("职责描述" before "职责"). Entries are lower-case because they are
  // compared with the ASCII-lowered line.
  static const std::vector<std::pair<std::string_view, Section>> kWords = {
      {"岗位职责", Section::duties},
      {"工作职责", Section::duties},
      {"职位职责", Section::duties},
      {"主要职责", Section::duties},
      {"职责描述", Section::duties},
      {"工作内容", Section::duties},
      {"你将负责", Section::duties},
      {"你的职责", Section::duties},
      {"你要做什么", Section::duties},
      {"职责", Section::duties},
      {"职位描述", Section::description},
      {"岗位描述", Section::description},
      {"岗位说明", Section::description},
      {"职位详情", Section::description},
      {"职位介绍", Section::description},
      {"岗位介绍", Section::description},
      {"任职要求", Section::requirements},
      {"任职资格", Section::requirements},
      {"岗位要求", Section::requirements},
      {"职位要求", Section::requirements},
      {"资格要求", Section::requirements},
      {"我们希望你", Section::requirements},
      {"希望你", Section::requirements},
      {"加分项", Section::requirements},
      {"优先条件", Section::requirements},
      {"优先考虑", Section::requirements},
      {"技能要求", Section::requirements},
      {"能力要求", Section::requirements},
      {"要求", Section::requirements},
      {"福利待遇", Section::other},
      {"薪资福利", Section::other},
      {"公司福利", Section::other},
      {"职位福利", Section::other},
      {"我们提供", Section::other},
      {"我们能提供", Section::other},
      {"你将获得", Section::other},
      {"福利", Section::other},
      {"公司介绍", Section::other},
      {"公司简介", Section::other},
      {"关于我们", Section::other},
      {"团队介绍", Section::other},
      {"投递方式", Section::other},
      {"联系方式", Section::other},
      {"工作地点", Section::other},
      {"工作地址", Section::other},
      {"上班地址", Section::other},
      {"工作时间", Section::other},
      // English headings, matched without regard to case.
      {"key responsibilities", Section::duties},
      {"job responsibilities", Section::duties},
      {"responsibilities", Section::duties},
      {"what you'll do", Section::duties},
      {"what you will do", Section::duties},
      {"job description", Section::description},
      {"about the role", Section::description},
      {"basic qualifications", Section::requirements},
      {"preferred qualifications", Section::requirements},
      {"minimum qualifications", Section::requirements},
      {"qualifications", Section::requirements},
      {"requirements", Section::requirements},
      {"what we're looking for", Section::requirements},
      {"what we are looking for", Section::requirements},
      {"nice to have", Section::requirements},
      {"bonus points", Section::requirements},
      {"benefits", Section::other},
      {"what we offer", Section::other},
      {"perks", Section::other},
      {"about us", Section::other},
      {"about the team", Section::other},
      {"about the company", Section::other},
  };
  return kWords;
}

// Headings that usually carry one value on their own line ("工作地点：北京"): such a line is a
// field, not the start of a section.
bool is_field_heading(std::string_view word) {
  // Only with a value after the colon is such a line a field; "工作地点" alone on its line still opens
  // an "other" section.
  return word == "工作地点" || word == "工作地址" || word == "上班地址" || word == "工作时间";
}

// Removes bracket and marker characters anywhere in the line, then one leading list number:
// "二、熟悉SQL" and "2. 熟悉SQL" both become "熟悉SQL".
std::string strip_decoration(std::string_view line) {
  std::string s = text::trim(line);
  for (std::string_view deco : {"【", "】", "[", "]", "#", "*", "《", "》"}) s = text::replace_all(s, deco, "");
  static const RE2 kNumbering(R"(^((?:一|二|三|四|五|六|七|八|九|十)+、|\d{1,2}、|\d{1,2}\.))");
  std::string prefix;
  if (RE2::PartialMatch(s, kNumbering, &prefix)) {
    // "1.5 年经验" starts with a decimal, not a list number.
    const bool decimal =
        prefix.back() == '.' && s.size() > prefix.size() && std::isdigit(static_cast<unsigned char>(s[prefix.size()]));
    if (!decimal) s.erase(0, prefix.size());
  }
  return text::trim(s);
}

struct FoundHeading {
  Heading heading;
  bool field = false;  // a one-line field such as "工作地点：北京"
};

// Example: "岗位职责：负责数据平台" gives {duties, "负责数据平台"} and "工作地点：北京" is flagged as a field. A line that
// starts with a heading word but goes on without a colon ("要求熟练…") is no heading, and no later
// word is tried.
std::optional<FoundHeading> find_heading(std::string_view line) {
  const auto s = strip_decoration(line);
  const auto lowered = text::to_lower_ascii(s);
  for (const auto& [word, section] : heading_words()) {
    if (lowered.rfind(word, 0) != 0) continue;
    // The offset found in the lowered copy is applied to the original line, which holds because
    // ASCII lowering keeps every byte in place.
    auto rest = text::trim(std::string_view(s).substr(word.size()));
    if (rest.empty()) return FoundHeading{Heading{section, {}}, false};
    for (std::string_view colon : {"：", ":"}) {
      if (rest.rfind(colon, 0) == 0) {
        auto value = text::trim(std::string_view(rest).substr(colon.size()));
        return FoundHeading{Heading{section, value}, is_field_heading(word) && !value.empty()};
      }
    }
    // "要求" and "职责" alone are too common inside sentences to start a section.
    return std::nullopt;
  }
  return std::nullopt;
}

// Drops the field flag; looks_like_title only needs to know whether a line reads as a heading.
std::optional<Heading> heading_of(std::string_view line) {
  auto found = find_heading(line);
  if (!found) return std::nullopt;
  return found->heading;
}

// "标签：值" lines before the sections: 岗位名称：…, 公司：…
std::optional<std::string> labelled_value(std::string_view line, const std::vector<std::string_view>& labels) {
  return label_value(strip_decoration(line), labels);
}

// Range separators shared by the salary, experience and title patterns: hyphen, en and em dash,
// both tildes, "至" and "到".
const std::string kDash = "(?:-|–|—|~|～|至|到)";

// "面议" anywhere in the text wins. Otherwise the first range with a unit after its upper bound is
// used: "20-35K·14薪" gives "20–35K", "8千-12千" gives "8–12K", "1.5-2万" gives "1.5–2万". Empty when
// nothing matches.
std::string find_salary(std::string_view jd) {
  if (text::contains(jd, "面议")) return "薪资面议";
  static const RE2 kRange("(\\d{1,3}(?:\\.\\d)?)\\s*(?:k|K|千)?\\s*" + kDash +
                          "\\s*(\\d{1,3}(?:\\.\\d)?)\\s*([kK]|千|万)");
  std::string low, high, unit;
  if (RE2::PartialMatch(re2::StringPiece(jd.data(), jd.size()), kRange, &low, &high, &unit))
    return low + "–" + high + (unit == "万" ? "万" : "K");
  return {};
}

// A range is tried before an open-ended figure, and "N年以上" is bucketed. Example: "5年以上" gives
// "5–10年", "12年及以上" gives "10年以上", "0年以上" gives "1年以内". Keyword fallbacks follow.
std::string find_experience(std::string_view jd) {
  const re2::StringPiece s(jd.data(), jd.size());
  static const RE2 kRange("(\\d{1,2})\\s*" + kDash + "\\s*(\\d{1,2})\\s*年");
  static const RE2 kAbove("(\\d{1,2})\\s*年(?:及|或)?以上");
  std::string low, high;
  if (RE2::PartialMatch(s, kRange, &low, &high)) return low + "–" + high + "年";
  if (RE2::PartialMatch(s, kAbove, &low)) {
    const int years = std::stoi(low);
    if (years >= 10) return "10年以上";
    if (years >= 5) return "5–10年";
    if (years >= 3) return "3–5年";
    if (years >= 1) return "1–3年";
    return "1年以内";
  }
  if (text::contains_any(jd, {"应届", "校招", "在校生"})) return "应届生";
  if (text::contains(jd, "经验不限")) return "经验不限";
  return {};
}

// Degrees are tried in this fixed order, not in text order: "本科及以上，硕士优先" yields "硕士". Nine bytes
// after the degree hold the three CJK characters of "及以上", and "本科以上" is also written "本科及以上".
std::string find_education(std::string_view jd) {
  for (std::string_view degree : {"博士", "硕士", "研究生", "本科", "大专", "专科", "高中"}) {
    const auto pos = jd.find(degree);
    if (pos == std::string_view::npos) continue;
    const auto after = jd.substr(pos + degree.size(), 9);
    std::string out(degree);
    if (after.rfind("及以上", 0) == 0)
      out += "及以上";
    else if (after.rfind("以上", 0) == 0)
      out += "及以上";
    return out;
  }
  if (text::contains(jd, "学历不限")) return "学历不限";
  return {};
}

// A short line with no sentence punctuation, colon or company word that does not read as a
// heading.
bool looks_like_title(std::string_view line) {
  const auto n = text::char_count(line);
  if (n == 0 || n > 30) return false;
  if (text::contains_any(line, {"：", ":", "，", "。", "；", ",", "有限公司", "集团"})) return false;
  return !heading_of(line).has_value();
}

// Cuts a trailing salary range or "面议" and everything after it.
std::string clean_title(std::string_view line) {
  // "高级Java工程师 20-35K·14薪" -> "高级Java工程师"
  static const RE2 kTail("\\s*(?:\\d{1,3}(?:\\.\\d)?\\s*(?:k|K|千|万)?\\s*" + kDash + ".*|薪资面议.*|面议.*)$");
  std::string s(line);
  RE2::Replace(&s, kTail, "");
  return text::trim(s);
}

// At most 30 characters, carrying an employer word, with no sentence punctuation or
// duty/requirement wording.
bool looks_like_company(std::string_view line) {
  return text::char_count(line) <= 30 &&
         text::contains_any(line, {"有限公司", "股份公司", "集团", "科技", "公司", "工作室", "银行", "研究院"}) &&
         !text::contains_any(line, {"，", "。", "负责", "要求"});
}

// Wording tests used to sort lines of a mixed description and, in a post without headings, its
// loose lines.
bool is_duty_like(std::string_view line) {
  return text::contains_any(line,
                            {"负责", "参与", "主导", "推动", "制定", "完成", "维护", "搭建", "跟进", "协助", "输出"});
}

bool is_requirement_like(std::string_view line) {
  return text::contains_any(line, {"熟悉", "掌握", "精通", "具备", "具有", "了解", "优先", "以上学历", "良好的",
                                   "能力强", "年以上", "本科", "硕士", "经验"});
}

// ---- Header lines as job sites and career pages print them ----
// "【数据分析师】15-25K · 星云科技 · 北京 · 3-5年 · 本科", "后端开发工程师 | 杭州 | 经验不限 | 本科".

enum class Meta { salary, experience, education, city, headcount, company, other };

// Either a known city at the start of a token of up to 10 characters ("北京朝阳区"), or 2 to 8
// characters ending in 市, 区 or 县.
bool is_city(std::string_view token) {
  static const std::vector<std::string_view> kCities = {
      "北京", "上海",   "广州", "深圳", "杭州", "成都", "南京",   "武汉", "西安", "苏州", "天津", "重庆", "长沙",
      "厦门", "合肥",   "郑州", "青岛", "济南", "大连", "宁波",   "无锡", "东莞", "珠海", "佛山", "福州", "昆明",
      "沈阳", "哈尔滨", "长春", "南昌", "贵阳", "南宁", "石家庄", "太原", "香港", "远程", "全国"};
  for (auto city : kCities)
    if (token.rfind(city, 0) == 0 && text::char_count(token) <= 10) return true;
  const auto n = text::char_count(token);
  if (n < 2 || n > 8) return false;
  for (std::string_view end : {"市", "区", "县"})
    if (token.size() >= end.size() && token.compare(token.size() - end.size(), end.size(), end) == 0) return true;
  return false;
}

// Tests run in this order, so a token that looks like both an employer and a place ("北京星云科技") is a
// company. "14薪" counts as salary and "招5人" as headcount.
Meta classify_token(std::string_view token) {
  static const RE2 kSalary("^\\d{1,3}(?:\\.\\d)?\\s*(?:k|K|千|万)?\\s*" + kDash +
                           "\\s*\\d{1,3}(?:\\.\\d)?\\s*(?:k|K|千|万|元)(?:/月|/年)?$");
  static const RE2 kMonths("^\\d{1,2}\\s*薪$");
  static const RE2 kExperience("^(?:\\d{1,2}\\s*" + kDash +
                               "\\s*\\d{1,2}\\s*年|\\d{1,2}\\s*年(?:及|或)?以上|\\d{1,2}年以内|1年以下)(?:经验)?$");
  static const RE2 kHeadcount("^招\\s*\\d+\\s*人$");
  const std::string t(token);
  if (RE2::FullMatch(t, kSalary) || RE2::FullMatch(t, kMonths) || t == "薪资面议" || t == "面议") return Meta::salary;
  if (RE2::FullMatch(t, kExperience) || t == "经验不限" || t == "应届生" || t == "应届" || t == "在校生" ||
      t == "应届毕业生")
    return Meta::experience;
  for (std::string_view degree : {"博士", "硕士", "研究生", "本科", "大专", "专科", "高中", "学历不限"})
    if (t.rfind(degree, 0) == 0 && text::char_count(t) <= 6) return Meta::education;
  if (RE2::FullMatch(t, kHeadcount)) return Meta::headcount;
  if (looks_like_company(t)) return Meta::company;
  if (is_city(t)) return Meta::city;
  return Meta::other;
}

// Only an ASCII letter or digit at that end counts; bytes of multi-byte characters are never
// alphanumeric here.
bool is_ascii_word_edge(std::string_view token, bool at_end) {
  if (token.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(at_end ? token.back() : token.front());
  return c < 0x80 && std::isalnum(c);
}

// Adjacent words of one piece: kept together when an ASCII word meets them ("Java 开发工程师",
// "Senior Backend Engineer"), apart between Chinese words ("前端工程师 星云科技").
std::vector<std::string> words_of(std::string_view piece) {
  std::vector<std::string> words;
  for (auto& w : text::split_any(piece, {" ", "\t", "　"})) {
    auto t = text::trim(w);
    if (t.empty()) continue;
    if (!words.empty() && classify_token(words.back()) == Meta::other && classify_token(t) == Meta::other &&
        (is_ascii_word_edge(words.back(), true) || is_ascii_word_edge(t, false)))
      words.back() += " " + t;
    else
      words.push_back(std::move(t));
  }
  return words;
}

// The pieces of a header line: split at the usual separators, then at spaces.
std::vector<std::string> header_tokens(std::string_view line) {
  std::string s(line);
  s = text::replace_all(s, "【", "");
  s = text::replace_all(s, "】", " | ");
  std::vector<std::string> tokens;
  for (auto& piece : text::split_any(s, {"·", "|", "｜", "丨", "/", "／", "•"}))
    for (auto& w : words_of(piece)) tokens.push_back(std::move(w));
  return tokens;
}

struct HeaderLine {
  std::string title, company, salary, experience, education;
};

// A line made of a title and/or facts about the job; nothing for ordinary text.
std::optional<HeaderLine> read_header_line(std::string_view line) {
  if (text::contains_any(line, {"，", "。", "；", "：", ":"}) || text::char_count(line) > 80) return std::nullopt;
  const auto tokens = header_tokens(line);
  if (tokens.size() < 2) return std::nullopt;
  HeaderLine h;
  int facts = 0;
  std::vector<std::string> others;
  for (const auto& t : tokens) {
    switch (classify_token(t)) {
      case Meta::salary:
        ++facts;
        // A months token such as "14薪" yields an empty salary here, so a later range token can
        // still fill it.
        if (h.salary.empty()) h.salary = t == "面议" || t == "薪资面议" ? "薪资面议" : find_salary(t);
        break;
      case Meta::experience:
        ++facts;
        // Tokens find_experience cannot read, such as "1年以内", are kept as written.
        if (h.experience.empty()) h.experience = find_experience(t).empty() ? t : find_experience(t);
        break;
      case Meta::education:
        ++facts;
        if (h.education.empty()) h.education = t;
        break;
      case Meta::city:
      case Meta::headcount:
        ++facts;
        break;
      case Meta::company:
        if (h.company.empty()) h.company = t;
        break;
      case Meta::other:
        others.push_back(t);
        break;
    }
  }
  if (facts == 0) return std::nullopt;
  // Ordinary words beside the facts: the first is the title, a second one the employer.
  if (others.size() > 2) return std::nullopt;
  if (!others.empty()) h.title = clean_title(others[0]);
  if (others.size() == 2 && h.company.empty()) h.company = others[1];
  return h;
}

bool has_punctuation(std::string_view line) {
  return text::contains_any(line, {"，", "。", "；", "：", ":", ",", "！", "？"});
}

// Builds "<prefix>「title」岗位主要负责…；要求经验…、学历…；重点技能：…。" from the first duty, cut to 40 characters, and
// at most six skills. A duty already starting with "负责" gets only "主要", so the verb is not
// doubled.
std::string describe(const std::string& title, const std::vector<std::string>& duties,
                     const std::vector<std::string>& skills, const std::string& experience,
                     const std::string& education) {
  std::string out = kOfflinePrefix;
  out += title.empty() ? "该岗位" : "「" + title + "」岗位";
  if (!duties.empty()) {
    const auto& first = duties.front();
    out += first.rfind("负责", 0) == 0 ? "主要" : "主要负责";
    out += text::truncate_chars(first, 40);
  } else
    out += "的职责在 JD 中没有单独列出";
  std::vector<std::string> needs;
  if (!experience.empty()) needs.push_back("经验" + experience);
  if (!education.empty()) needs.push_back("学历" + education);
  if (!needs.empty()) {
    out += "；要求";
    for (std::size_t i = 0; i < needs.size(); ++i) out += (i ? "、" : "") + needs[i];
  }
  if (!skills.empty()) {
    out += "；重点技能：";
    for (std::size_t i = 0; i < skills.size() && i < 6; ++i) out += (i ? "、" : "") + skills[i];
  }
  out += "。";
  return out;
}

// The facts of a post, each filled by the first place that gives it.
struct JdFields {
  std::string title, company, salary, experience, education;
};

struct JdLines {
  std::vector<std::string> duties, requirements, loose;
};

// Lines under benefits, company or contact headings are dropped. Lines before any heading are kept
// as loose for read_loose_lines.
void file_line(Section where, const std::string& line, JdLines& lines) {
  switch (where) {
    case Section::duties:
      lines.duties.push_back(line);
      break;
    case Section::description:
      // A general description mixes both; sort its lines by wording.
      if (is_requirement_like(line) && !is_duty_like(line))
        lines.requirements.push_back(line);
      else
        lines.duties.push_back(line);
      break;
    case Section::requirements:
      lines.requirements.push_back(line);
      break;
    case Section::other:
      break;
    case Section::none:
      lines.loose.push_back(line);
      break;
  }
}

// Readers for labelled values: each normalises what it can and otherwise keeps the raw value.
std::string as_written(const std::string& value) { return value; }
std::string salary_of(const std::string& value) {
  auto salary = find_salary(value);
  return salary.empty() ? value : salary;
}
std::string experience_of(const std::string& value) {
  auto experience = find_experience(value);
  return experience.empty() ? value : experience;
}
std::string title_of(const std::string& value) { return clean_title(value); }

// A label list, the JdFields member it fills, and the reader that normalises the value.
struct LabelledField {
  std::vector<std::string_view> labels;
  std::string JdFields::*field;
  std::string (*read)(const std::string&);
};

// "标签：值" lines, tried in this order; a label whose field is known already falls through.
const std::vector<LabelledField>& labelled_fields() {
  static const std::vector<LabelledField> kFields = {
      {{"岗位名称", "职位名称", "招聘岗位", "招聘职位", "岗位", "职位"}, &JdFields::title, title_of},
      {{"公司名称", "公司", "企业名称", "企业", "招聘单位", "用人单位"}, &JdFields::company, as_written},
      {{"薪资范围", "薪资", "薪酬", "月薪", "待遇"}, &JdFields::salary, salary_of},
      {{"经验要求", "工作经验", "工作年限", "经验"}, &JdFields::experience, experience_of},
      {{"学历要求", "最低学历", "学历"}, &JdFields::education, as_written},
  };
  return kFields;
}

// A labelled line that fills a field, or one that is read and left out (city, headcount).
bool take_labelled(const std::string& line, JdFields& fields) {
  for (const auto& f : labelled_fields()) {
    if (auto v = labelled_value(line, f.labels); v && (fields.*f.field).empty()) {
      fields.*f.field = f.read(*v);
      return true;
    }
  }
  return labelled_value(line, {"工作城市", "城市", "地点", "招聘人数", "职位类型", "工作性质"}).has_value();
}

// Headings switch the section; other lines are filed under the current one.
JdLines read_sections(const std::vector<std::string>& lines, JdFields& fields, bool& has_sections) {
  JdLines out;
  Section section = Section::none;
  for (const auto& line : lines) {
    if (auto found = find_heading(line)) {
      if (found->field) continue;  // "工作地点：北京": a fact, not a section
      section = found->heading.section;
      has_sections = true;
      if (!found->heading.rest.empty()) file_line(section, found->heading.rest, out);
      continue;
    }
    if (take_labelled(line, fields)) continue;
    file_line(section, line, out);
  }
  return out;
}

// Only the first four loose lines are tried; the index counts loose lines, not lines of the post.
// Each field is filled only if still empty.
bool take_header_line(std::size_t i, const std::string& line, JdFields& fields) {
  if (i >= 4) return false;
  auto header = read_header_line(line);
  if (!header) return false;
  if (fields.title.empty()) fields.title = header->title;
  if (fields.company.empty()) fields.company = header->company;
  if (fields.salary.empty()) fields.salary = header->salary;
  if (fields.experience.empty()) fields.experience = header->experience;
  if (fields.education.empty()) fields.education = header->education;
  return true;
}

// The title must come from the first three loose lines and the employer from the first four.
// Example for the third rule: "前端工程师" then "星云网络" above a "岗位职责" heading makes "星云网络" the company,
// though it has no employer word.
bool take_title_or_company(std::size_t i, const std::string& line, bool has_sections, JdFields& fields) {
  if (fields.title.empty() && i < 3 && looks_like_title(line) && !looks_like_company(line)) {
    fields.title = clean_title(line);
    return true;
  }
  if (fields.company.empty() && i < 4 && looks_like_company(line)) {
    fields.company = line;
    return true;
  }
  // A title alone on the first line and a short name on the next: the employer.
  if (fields.company.empty() && i == 1 && !fields.title.empty() && has_sections && text::char_count(line) <= 20 &&
      !has_punctuation(line) && !is_duty_like(line) && !is_requirement_like(line)) {
    fields.company = line;
    return true;
  }
  return false;
}

// Lines outside every section: the header of the post (title, employer, facts). When the
// post has sections, anything else there (an intro, a slogan) is left out of the lists.
void read_loose_lines(JdLines& lines, bool has_sections, JdFields& fields) {
  for (std::size_t i = 0; i < lines.loose.size(); ++i) {
    const auto& line = lines.loose[i];
    if (take_header_line(i, line, fields) || take_title_or_company(i, line, has_sections, fields)) continue;
    if (has_sections) continue;
    if (is_duty_like(line))
      lines.duties.push_back(line);
    else if (is_requirement_like(line))
      lines.requirements.push_back(line);
  }
}

}  // namespace

// The fallback searches scan the whole text, including sections dropped from the lists, such as
// benefits. "description" and "ai_description" get the same sentence, and "jd_text" is the input
// unchanged.
Json structure_jd(std::string_view jd_text) {
  JdFields fields;
  bool has_sections = false;
  auto lines = read_sections(text::split_lines(jd_text), fields, has_sections);
  read_loose_lines(lines, has_sections, fields);

  if (fields.salary.empty()) fields.salary = find_salary(jd_text);
  if (fields.experience.empty()) fields.experience = find_experience(jd_text);
  if (fields.education.empty()) fields.education = find_education(jd_text);

  const auto duties = list_items(lines.duties);
  const auto requirements = list_items(lines.requirements);
  const auto skills = find_skills(jd_text);
  const auto description = describe(fields.title, duties, skills, fields.experience, fields.education);

  Json out = Json::object();
  out["title"] = fields.title;
  out["company"] = fields.company;
  out["salary"] = fields.salary;
  out["experience"] = fields.experience;
  out["education"] = fields.education;
  out["jd_text"] = std::string(jd_text);
  out["description"] = description;
  out["ai_description"] = description;
  out["responsibilities"] = to_json_list(duties);
  out["requirements"] = to_json_list(requirements);
  out["skills"] = to_json_list(skills);
  return out;
}

}  // namespace lumora::ai::offline
