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
enum class Section { None, Duties, Description, Requirements, Other };

struct Heading {
  Section section;
  std::string rest;  // text after the heading on the same line
};

// Longer words first where one starts another ("职位描述" before "职位").
const std::vector<std::pair<std::string_view, Section>>& headingWords() {
  static const std::vector<std::pair<std::string_view, Section>> words = {
      {"岗位职责", Section::Duties},
      {"工作职责", Section::Duties},
      {"职位职责", Section::Duties},
      {"主要职责", Section::Duties},
      {"职责描述", Section::Duties},
      {"工作内容", Section::Duties},
      {"你将负责", Section::Duties},
      {"你的职责", Section::Duties},
      {"你要做什么", Section::Duties},
      {"职责", Section::Duties},
      {"职位描述", Section::Description},
      {"岗位描述", Section::Description},
      {"岗位说明", Section::Description},
      {"职位详情", Section::Description},
      {"职位介绍", Section::Description},
      {"岗位介绍", Section::Description},
      {"任职要求", Section::Requirements},
      {"任职资格", Section::Requirements},
      {"岗位要求", Section::Requirements},
      {"职位要求", Section::Requirements},
      {"资格要求", Section::Requirements},
      {"我们希望你", Section::Requirements},
      {"希望你", Section::Requirements},
      {"加分项", Section::Requirements},
      {"优先条件", Section::Requirements},
      {"优先考虑", Section::Requirements},
      {"技能要求", Section::Requirements},
      {"能力要求", Section::Requirements},
      {"要求", Section::Requirements},
      {"福利待遇", Section::Other},
      {"薪资福利", Section::Other},
      {"公司福利", Section::Other},
      {"职位福利", Section::Other},
      {"我们提供", Section::Other},
      {"我们能提供", Section::Other},
      {"你将获得", Section::Other},
      {"福利", Section::Other},
      {"公司介绍", Section::Other},
      {"公司简介", Section::Other},
      {"关于我们", Section::Other},
      {"团队介绍", Section::Other},
      {"投递方式", Section::Other},
      {"联系方式", Section::Other},
      {"工作地点", Section::Other},
      {"工作地址", Section::Other},
      {"上班地址", Section::Other},
      {"工作时间", Section::Other},
      // English headings, matched without regard to case.
      {"key responsibilities", Section::Duties},
      {"job responsibilities", Section::Duties},
      {"responsibilities", Section::Duties},
      {"what you'll do", Section::Duties},
      {"what you will do", Section::Duties},
      {"job description", Section::Description},
      {"about the role", Section::Description},
      {"basic qualifications", Section::Requirements},
      {"preferred qualifications", Section::Requirements},
      {"minimum qualifications", Section::Requirements},
      {"qualifications", Section::Requirements},
      {"requirements", Section::Requirements},
      {"what we're looking for", Section::Requirements},
      {"what we are looking for", Section::Requirements},
      {"nice to have", Section::Requirements},
      {"bonus points", Section::Requirements},
      {"benefits", Section::Other},
      {"what we offer", Section::Other},
      {"perks", Section::Other},
      {"about us", Section::Other},
      {"about the team", Section::Other},
      {"about the company", Section::Other},
  };
  return words;
}

// Headings that usually carry one value on their own line ("工作地点：北京"): such a line is a
// field, not the start of a section.
bool isFieldHeading(std::string_view word) {
  return word == "工作地点" || word == "工作地址" || word == "上班地址" || word == "工作时间";
}

std::string stripDecoration(std::string_view line) {
  std::string s = text::trim(line);
  for (std::string_view deco : {"【", "】", "[", "]", "#", "*", "《", "》"}) s = text::replaceAll(s, deco, "");
  static const RE2 numbering(R"(^((?:一|二|三|四|五|六|七|八|九|十)+、|\d{1,2}、|\d{1,2}\.))");
  std::string prefix;
  if (RE2::PartialMatch(s, numbering, &prefix)) {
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

std::optional<FoundHeading> findHeading(std::string_view line) {
  const auto s = stripDecoration(line);
  const auto lowered = text::toLowerAscii(s);
  for (const auto& [word, section] : headingWords()) {
    if (lowered.rfind(word, 0) != 0) continue;
    auto rest = text::trim(std::string_view(s).substr(word.size()));
    if (rest.empty()) return FoundHeading{Heading{section, {}}, false};
    for (std::string_view colon : {"：", ":"}) {
      if (rest.rfind(colon, 0) == 0) {
        auto value = text::trim(std::string_view(rest).substr(colon.size()));
        return FoundHeading{Heading{section, value}, isFieldHeading(word) && !value.empty()};
      }
    }
    // "要求" and "职责" alone are too common inside sentences to start a section.
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<Heading> headingOf(std::string_view line) {
  auto found = findHeading(line);
  if (!found) return std::nullopt;
  return found->heading;
}

// "标签：值" lines before the sections: 岗位名称：…, 公司：…
std::optional<std::string> labelledValue(std::string_view line, const std::vector<std::string_view>& labels) {
  return labelValue(stripDecoration(line), labels);
}

const std::string kDash = "(?:-|–|—|~|～|至|到)";

std::string findSalary(std::string_view jd) {
  if (text::contains(jd, "面议")) return "薪资面议";
  static const RE2 range("(\\d{1,3}(?:\\.\\d)?)\\s*(?:k|K|千)?\\s*" + kDash +
                         "\\s*(\\d{1,3}(?:\\.\\d)?)\\s*([kK]|千|万)");
  std::string low, high, unit;
  if (RE2::PartialMatch(re2::StringPiece(jd.data(), jd.size()), range, &low, &high, &unit))
    return low + "–" + high + (unit == "万" ? "万" : "K");
  return {};
}

std::string findExperience(std::string_view jd) {
  const re2::StringPiece s(jd.data(), jd.size());
  static const RE2 range("(\\d{1,2})\\s*" + kDash + "\\s*(\\d{1,2})\\s*年");
  static const RE2 above("(\\d{1,2})\\s*年(?:及|或)?以上");
  std::string low, high;
  if (RE2::PartialMatch(s, range, &low, &high)) return low + "–" + high + "年";
  if (RE2::PartialMatch(s, above, &low)) {
    const int years = std::stoi(low);
    if (years >= 10) return "10年以上";
    if (years >= 5) return "5–10年";
    if (years >= 3) return "3–5年";
    if (years >= 1) return "1–3年";
    return "1年以内";
  }
  if (text::containsAny(jd, {"应届", "校招", "在校生"})) return "应届生";
  if (text::contains(jd, "经验不限")) return "经验不限";
  return {};
}

std::string findEducation(std::string_view jd) {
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

bool looksLikeTitle(std::string_view line) {
  const auto n = text::charCount(line);
  if (n == 0 || n > 30) return false;
  if (text::containsAny(line, {"：", ":", "，", "。", "；", ",", "有限公司", "集团"})) return false;
  return !headingOf(line).has_value();
}

std::string cleanTitle(std::string_view line) {
  // "高级Java工程师 20-35K·14薪" -> "高级Java工程师"
  static const RE2 tail("\\s*(?:\\d{1,3}(?:\\.\\d)?\\s*(?:k|K|千|万)?\\s*" + kDash + ".*|薪资面议.*|面议.*)$");
  std::string s(line);
  RE2::Replace(&s, tail, "");
  return text::trim(s);
}

bool looksLikeCompany(std::string_view line) {
  return text::charCount(line) <= 30 &&
         text::containsAny(line, {"有限公司", "股份公司", "集团", "科技", "公司", "工作室", "银行", "研究院"}) &&
         !text::containsAny(line, {"，", "。", "负责", "要求"});
}

bool isDutyLike(std::string_view line) {
  return text::containsAny(line,
                           {"负责", "参与", "主导", "推动", "制定", "完成", "维护", "搭建", "跟进", "协助", "输出"});
}

bool isRequirementLike(std::string_view line) {
  return text::containsAny(line, {"熟悉", "掌握", "精通", "具备", "具有", "了解", "优先", "以上学历", "良好的",
                                  "能力强", "年以上", "本科", "硕士", "经验"});
}

// ---- Header lines as job sites and career pages print them ----
// "【数据分析师】15-25K · 星云科技 · 北京 · 3-5年 · 本科", "后端开发工程师 | 杭州 | 经验不限 | 本科".

enum class Meta { Salary, Experience, Education, City, Headcount, Company, Other };

bool isCity(std::string_view token) {
  static const std::vector<std::string_view> cities = {
      "北京", "上海",   "广州", "深圳", "杭州", "成都", "南京",   "武汉", "西安", "苏州", "天津", "重庆", "长沙",
      "厦门", "合肥",   "郑州", "青岛", "济南", "大连", "宁波",   "无锡", "东莞", "珠海", "佛山", "福州", "昆明",
      "沈阳", "哈尔滨", "长春", "南昌", "贵阳", "南宁", "石家庄", "太原", "香港", "远程", "全国"};
  for (auto city : cities)
    if (token.rfind(city, 0) == 0 && text::charCount(token) <= 10) return true;
  const auto n = text::charCount(token);
  if (n < 2 || n > 8) return false;
  for (std::string_view end : {"市", "区", "县"})
    if (token.size() >= end.size() && token.compare(token.size() - end.size(), end.size(), end) == 0) return true;
  return false;
}

Meta classifyToken(std::string_view token) {
  static const RE2 salary("^\\d{1,3}(?:\\.\\d)?\\s*(?:k|K|千|万)?\\s*" + kDash +
                          "\\s*\\d{1,3}(?:\\.\\d)?\\s*(?:k|K|千|万|元)(?:/月|/年)?$");
  static const RE2 months("^\\d{1,2}\\s*薪$");
  static const RE2 experience("^(?:\\d{1,2}\\s*" + kDash +
                              "\\s*\\d{1,2}\\s*年|\\d{1,2}\\s*年(?:及|或)?以上|\\d{1,2}年以内|1年以下)(?:经验)?$");
  static const RE2 headcount("^招\\s*\\d+\\s*人$");
  const std::string t(token);
  if (RE2::FullMatch(t, salary) || RE2::FullMatch(t, months) || t == "薪资面议" || t == "面议") return Meta::Salary;
  if (RE2::FullMatch(t, experience) || t == "经验不限" || t == "应届生" || t == "应届" || t == "在校生" ||
      t == "应届毕业生")
    return Meta::Experience;
  for (std::string_view degree : {"博士", "硕士", "研究生", "本科", "大专", "专科", "高中", "学历不限"})
    if (t.rfind(degree, 0) == 0 && text::charCount(t) <= 6) return Meta::Education;
  if (RE2::FullMatch(t, headcount)) return Meta::Headcount;
  if (looksLikeCompany(t)) return Meta::Company;
  if (isCity(t)) return Meta::City;
  return Meta::Other;
}

bool isAsciiWordEdge(std::string_view token, bool at_end) {
  if (token.empty()) return false;
  const unsigned char c = static_cast<unsigned char>(at_end ? token.back() : token.front());
  return c < 0x80 && std::isalnum(c);
}

// Adjacent words of one piece: kept together when an ASCII word meets them ("Java 开发工程师",
// "Senior Backend Engineer"), apart between Chinese words ("前端工程师 星云科技").
std::vector<std::string> wordsOf(std::string_view piece) {
  std::vector<std::string> words;
  for (auto& w : text::splitAny(piece, {" ", "\t", "　"})) {
    auto t = text::trim(w);
    if (t.empty()) continue;
    if (!words.empty() && classifyToken(words.back()) == Meta::Other && classifyToken(t) == Meta::Other &&
        (isAsciiWordEdge(words.back(), true) || isAsciiWordEdge(t, false)))
      words.back() += " " + t;
    else
      words.push_back(std::move(t));
  }
  return words;
}

// The pieces of a header line: split at the usual separators, then at spaces.
std::vector<std::string> headerTokens(std::string_view line) {
  std::string s(line);
  s = text::replaceAll(s, "【", "");
  s = text::replaceAll(s, "】", " | ");
  std::vector<std::string> tokens;
  for (auto& piece : text::splitAny(s, {"·", "|", "｜", "丨", "/", "／", "•"}))
    for (auto& w : wordsOf(piece)) tokens.push_back(std::move(w));
  return tokens;
}

struct HeaderLine {
  std::string title, company, salary, experience, education;
};

// A line made of a title and/or facts about the job; nothing for ordinary text.
std::optional<HeaderLine> readHeaderLine(std::string_view line) {
  if (text::containsAny(line, {"，", "。", "；", "：", ":"}) || text::charCount(line) > 80) return std::nullopt;
  const auto tokens = headerTokens(line);
  if (tokens.size() < 2) return std::nullopt;
  HeaderLine h;
  int facts = 0;
  std::vector<std::string> others;
  for (const auto& t : tokens) {
    switch (classifyToken(t)) {
      case Meta::Salary:
        ++facts;
        if (h.salary.empty()) h.salary = t == "面议" || t == "薪资面议" ? "薪资面议" : findSalary(t);
        break;
      case Meta::Experience:
        ++facts;
        if (h.experience.empty()) h.experience = findExperience(t).empty() ? t : findExperience(t);
        break;
      case Meta::Education:
        ++facts;
        if (h.education.empty()) h.education = t;
        break;
      case Meta::City:
      case Meta::Headcount:
        ++facts;
        break;
      case Meta::Company:
        if (h.company.empty()) h.company = t;
        break;
      case Meta::Other:
        others.push_back(t);
        break;
    }
  }
  if (facts == 0) return std::nullopt;
  // Ordinary words beside the facts: the first is the title, a second one the employer.
  if (others.size() > 2) return std::nullopt;
  if (!others.empty()) h.title = cleanTitle(others[0]);
  if (others.size() == 2 && h.company.empty()) h.company = others[1];
  return h;
}

bool hasPunctuation(std::string_view line) {
  return text::containsAny(line, {"，", "。", "；", "：", ":", ",", "！", "？"});
}

std::string describe(const std::string& title, const std::vector<std::string>& duties,
                     const std::vector<std::string>& skills, const std::string& experience,
                     const std::string& education) {
  std::string out = kOfflinePrefix;
  out += title.empty() ? "该岗位" : "「" + title + "」岗位";
  if (!duties.empty()) {
    const auto& first = duties.front();
    out += first.rfind("负责", 0) == 0 ? "主要" : "主要负责";
    out += text::truncateChars(first, 40);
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

}  // namespace

Json structureJd(std::string_view jd_text) {
  const auto lines = text::splitLines(jd_text);
  std::string title, company;
  std::string salary, experience, education;
  std::vector<std::string> duty_lines, requirement_lines, loose_lines;
  Section section = Section::None;
  bool has_sections = false;

  auto file = [&](Section where, const std::string& line) {
    switch (where) {
      case Section::Duties:
        duty_lines.push_back(line);
        break;
      case Section::Description:
        // A general description mixes both; sort its lines by wording.
        if (isRequirementLike(line) && !isDutyLike(line))
          requirement_lines.push_back(line);
        else
          duty_lines.push_back(line);
        break;
      case Section::Requirements:
        requirement_lines.push_back(line);
        break;
      case Section::Other:
        break;
      case Section::None:
        loose_lines.push_back(line);
        break;
    }
  };

  for (const auto& line : lines) {
    if (auto found = findHeading(line)) {
      if (found->field) continue;  // "工作地点：北京": a fact, not a section
      section = found->heading.section;
      has_sections = true;
      if (!found->heading.rest.empty()) file(section, found->heading.rest);
      continue;
    }
    if (auto v = labelledValue(line, {"岗位名称", "职位名称", "招聘岗位", "招聘职位", "岗位", "职位"});
        v && title.empty()) {
      title = cleanTitle(*v);
      continue;
    }
    if (auto v = labelledValue(line, {"公司名称", "公司", "企业名称", "企业", "招聘单位", "用人单位"});
        v && company.empty()) {
      company = *v;
      continue;
    }
    if (auto v = labelledValue(line, {"薪资范围", "薪资", "薪酬", "月薪", "待遇"}); v && salary.empty()) {
      salary = findSalary(*v);
      if (salary.empty()) salary = *v;
      continue;
    }
    if (auto v = labelledValue(line, {"经验要求", "工作经验", "工作年限", "经验"}); v && experience.empty()) {
      experience = findExperience(*v);
      if (experience.empty()) experience = *v;
      continue;
    }
    if (auto v = labelledValue(line, {"学历要求", "最低学历", "学历"}); v && education.empty()) {
      education = *v;
      continue;
    }
    if (labelledValue(line, {"工作城市", "城市", "地点", "招聘人数", "职位类型", "工作性质"})) continue;
    file(section, line);
  }

  // Lines outside every section: the header of the post (title, employer, facts). When the
  // post has sections, anything else there (an intro, a slogan) is left out of the lists.
  for (std::size_t i = 0; i < loose_lines.size(); ++i) {
    const auto& line = loose_lines[i];
    if (i < 4) {
      if (auto header = readHeaderLine(line)) {
        if (title.empty()) title = header->title;
        if (company.empty()) company = header->company;
        if (salary.empty()) salary = header->salary;
        if (experience.empty()) experience = header->experience;
        if (education.empty()) education = header->education;
        continue;
      }
    }
    if (title.empty() && i < 3 && looksLikeTitle(line) && !looksLikeCompany(line)) {
      title = cleanTitle(line);
      continue;
    }
    if (company.empty() && i < 4 && looksLikeCompany(line)) {
      company = line;
      continue;
    }
    // A title alone on the first line and a short name on the next: the employer.
    if (company.empty() && i == 1 && !title.empty() && has_sections && text::charCount(line) <= 20 &&
        !hasPunctuation(line) && !isDutyLike(line) && !isRequirementLike(line)) {
      company = line;
      continue;
    }
    if (has_sections) continue;
    if (isDutyLike(line))
      duty_lines.push_back(line);
    else if (isRequirementLike(line))
      requirement_lines.push_back(line);
  }

  if (salary.empty()) salary = findSalary(jd_text);
  if (experience.empty()) experience = findExperience(jd_text);
  if (education.empty()) education = findEducation(jd_text);

  const auto duties = listItems(duty_lines);
  const auto requirements = listItems(requirement_lines);
  const auto skills = findSkills(jd_text);
  const auto description = describe(title, duties, skills, experience, education);

  Json out = Json::object();
  out["title"] = title;
  out["company"] = company;
  out["salary"] = salary;
  out["experience"] = experience;
  out["education"] = education;
  out["jd_text"] = std::string(jd_text);
  out["description"] = description;
  out["ai_description"] = description;
  out["responsibilities"] = toJsonList(duties);
  out["requirements"] = toJsonList(requirements);
  out["skills"] = toJsonList(skills);
  return out;
}

}  // namespace lumora::ai::offline
