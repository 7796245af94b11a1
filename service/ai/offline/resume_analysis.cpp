/*
 * Scores a resume by fixed rules and lists its highlights, issues and suggestions. resume_facts
 * reads the input once, either as profile JSON or as plain text, into a ResumeFacts. kScoreTerms
 * turns those facts into points, and resume_highlights reads the same facts. The checks in
 * kResumeChecks each append to one shared Findings, in the order they are listed.
 * analyze_resume_by_rules runs all of these and builds the JSON, picking a verdict by score band;
 * no state is kept between calls.
 */
#include "ai/offline/resume_analysis.hpp"

#include "ai/offline/offline_mark.hpp"
#include "ai/offline/profile_modules.hpp"
#include "ai/offline/resume_reading.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <algorithm>
#include <cmath>

namespace lumora::ai::offline {
namespace {

// The total of these verbs across all experiences feeds the verb score term and the highlight. A
// rich entry with none of them is listed as passive.
const std::vector<std::string_view> kActionVerbs = {"负责", "主导", "设计", "推动", "优化", "实现", "搭建", "完成",
                                                    "带领", "策划", "制定", "落地", "提升", "重构", "开发", "建立"};

// A summary longer than this scores 2 instead of 5 and is reported as too long.
constexpr std::size_t kLongSummaryChars = 300;
// Size is CJK characters plus ASCII words. Below this an entry is thin; at or above it the entry
// is rich and can also be flagged as passive or unquantified.
constexpr std::size_t kThinEntryChars = 20;

std::string bracketed(std::string_view s) { return "「" + std::string(s) + "」"; }

// With more items than limit, the total is appended: five items and limit 3 give three bracketed
// labels, then " 等 5 段".
std::string list_of(const std::vector<std::string>& items, std::size_t limit = 3) {
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < limit; ++i) out += bracketed(items[i]);
  if (items.size() > limit) out += " 等 " + std::to_string(items.size()) + " 段";
  return out;
}

// Falls back from name to role to kind, so an entry with neither name nor role is labelled by its
// kind.
std::string entry_label(const Experience& x) {
  if (!x.name.empty()) return x.name;
  if (!x.role.empty()) return x.role;
  return x.kind;
}

// Only trimmed text that starts with '{' and parses, without throwing, into a JSON object counts
// as a profile. An array or broken JSON is read as plain text.
bool profile_input(std::string_view text) {
  const auto t = text::trim(text);
  if (t.empty() || t.front() != '{') return false;
  return Json::parse(t, nullptr, false).is_object();
}

// What the scoring reads about one resume, worked out once.
struct ResumeFacts {
  bool from_profile = false;
  ResumeView view;
  bool has_name = false, has_mobile = false, has_email = false, has_target = false;
  // Depth of each experience: what it says, whether it counts its results, whose action it shows.
  std::vector<std::string> thin, unquantified, passive;
  std::size_t rich = 0, quantified = 0, content_chars = 0, verbs = 0;
  std::size_t summary_chars = 0;
  std::vector<ProfileModule> empty;
  std::vector<std::string> skills;
};

// Each entry is either thin or rich. A thin entry is never also listed as passive or unquantified.
// Example: 25 characters, no digits, one action verb gives rich and unquantified, but not passive.
void measure_experiences(ResumeFacts& f) {
  for (const auto& x : f.view.experiences) {
    const auto m = text::measure(x.content);
    const auto chars = m.cjk_chars + m.ascii_words;
    f.content_chars += chars;
    const auto own_verbs = text::count_occurrences(x.content, kActionVerbs);
    f.verbs += own_verbs;
    if (chars < kThinEntryChars)
      f.thin.push_back(entry_label(x));
    else
      ++f.rich;
    if (chars >= kThinEntryChars && own_verbs == 0) f.passive.push_back(entry_label(x));
    if (m.numbers > 0)
      ++f.quantified;
    else if (chars >= kThinEntryChars)
      f.unquantified.push_back(entry_label(x));
  }
}

ResumeFacts resume_facts(std::string_view resume_text) {
  ResumeFacts f;
  f.from_profile = profile_input(resume_text);
  f.view = read_resume_text(resume_text);
  const auto& p = f.view.profile;
  f.has_name = !text::trim(text_at(p, "name")).empty();
  f.has_mobile = !text::trim(text_at(p, "mobile")).empty();
  f.has_email = !text::trim(text_at(p, "email")).empty();
  f.has_target = !text::trim(text_at(p, "target_title")).empty() || !text::trim(text_at(p, "title")).empty();
  measure_experiences(f);
  f.summary_chars = text::char_count(f.view.summary);
  // Empty modules are only looked for in profile input, so the module penalty and the module issue
  // never apply to plain text.
  if (f.from_profile) f.empty = empty_modules(p);
  std::string evidence;
  for (const auto& x : f.view.experiences) evidence += x.name + "\n" + x.role + "\n" + x.content + "\n";
  evidence += f.view.summary + "\n";
  for (const auto& h : f.view.honors) evidence += h + "\n";
  // For a profile, skills are searched only in experiences, summary and honors, not in the raw
  // JSON with its keys and contact fields. Plain text is searched whole, for at most 10 skills.
  f.skills = find_skills(f.from_profile ? evidence : f.view.text, 10);
  return f;
}

// The points of the score, added in this order; the last one takes points away.
using ScoreTerm = double (*)(const ResumeFacts&);
// The positive terms add up to at most 100 (12+4+10+24+15+15+10+5+5), and the penalty takes up to
// 8 away. Example: name and mobile 8, target 4, education 10, two experiences with one rich 13,
// 450 characters capped at 15, one quantified 5, two verbs 4, short summary 5, one empty module
// -2, which makes 62.
constexpr ScoreTerm kScoreTerms[] = {
    [](const ResumeFacts& f) { return (f.has_name + f.has_mobile + f.has_email) * 4.0; },
    [](const ResumeFacts& f) { return f.has_target ? 4.0 : 0.0; },
    [](const ResumeFacts& f) { return f.view.education.empty() ? 0.0 : 10.0; },
    [](const ResumeFacts& f) {
      // Up to three experiences earn 5 each, and up to three rich ones earn 3 more each.
      return std::min<std::size_t>(f.view.experiences.size(), 3) * 5.0 + std::min<std::size_t>(f.rich, 3) * 3.0;
    },
    [](const ResumeFacts& f) { return std::min(15.0, f.content_chars / 300.0 * 15.0); },
    [](const ResumeFacts& f) { return std::min<std::size_t>(f.quantified, 3) * 5.0; },
    [](const ResumeFacts& f) { return std::min<std::size_t>(f.verbs, 5) * 2.0; },
    [](const ResumeFacts& f) { return f.view.summary.empty()                ? 0.0
                                      : f.summary_chars > kLongSummaryChars ? 2.0
                                                                            : 5.0; },
    [](const ResumeFacts& f) { return f.view.honors.empty() ? 0.0 : 5.0; },
    [](const ResumeFacts& f) { return -(std::min<std::size_t>(f.empty.size(), 4) * 2.0); },
};

// The sum is rounded first and then clamped, so a resume that only earns the penalty ends at 0
// rather than a negative score.
int resume_score(const ResumeFacts& f) {
  double score = 0;
  for (const auto term : kScoreTerms) score += term(f);
  return std::clamp(static_cast<int>(std::lround(score)), 0, 100);
}

std::vector<std::string> resume_highlights(const ResumeFacts& f) {
  std::vector<std::string> highlights;
  // Needs the name and at least one way to reach the person. The score counts each field on its
  // own.
  if (f.has_name && (f.has_mobile || f.has_email)) highlights.push_back("联系方式清楚，招聘方能直接联系到你");
  if (!f.view.education.empty()) highlights.push_back("教育背景清楚：" + f.view.education.front());
  if (f.rich >= 2) highlights.push_back("有 " + std::to_string(f.rich) + " 段经历写出了具体内容");
  if (f.quantified >= 1) highlights.push_back(std::to_string(f.quantified) + " 段经历用数字说明了成果，可信度高");
  if (f.verbs >= 3) highlights.push_back("多用“负责、主导、优化”等动词描述个人贡献");
  if (!f.skills.empty()) {
    std::string list;
    // At most the first six skills are named, joined by 、.
    for (std::size_t i = 0; i < f.skills.size() && i < 6; ++i) list += (i ? "、" : "") + f.skills[i];
    highlights.push_back("经历中体现的技能关键词：" + list);
  }
  if (!f.view.honors.empty()) highlights.push_back("有荣誉或证书：" + f.view.honors.front());
  return highlights;
}

struct Findings {
  std::vector<std::string> issues, suggestions;
};

// With neither mobile nor email there is an issue and a suggestion. With exactly one, there is
// only a suggestion naming the missing one.
void check_contact(const ResumeFacts& f, Findings& out) {
  if (!f.has_mobile && !f.has_email) {
    out.issues.push_back("没有联系方式：" + bracketed("基础信息") + "中手机号和邮箱都未填写");
    out.suggestions.push_back("在" + bracketed("基础信息") + "中填写手机号和邮箱，否则招聘方无法联系你");
  } else if (!f.has_mobile || !f.has_email) {
    out.suggestions.push_back(std::string("在") + bracketed("基础信息") + "中补充" +
                              (f.has_mobile ? "邮箱" : "手机号") + "，方便招聘方用不同方式联系");
  }
  if (!f.has_name) {
    out.issues.push_back("没有填写姓名");
    out.suggestions.push_back("在" + bracketed("基础信息") + "中填写真实姓名");
  }
  if (!f.has_target) {
    out.issues.push_back("没有写明求职意向，看不出你想做什么岗位");
    out.suggestions.push_back("在" + bracketed("求职意向") + "中写明目标岗位和意向城市");
  }
}

// When a profile has empty modules they are reported in one issue, naming every title. The
// education and experience checks only run for plain text, so a profile with no empty modules gets
// neither.
void check_modules(const ResumeFacts& f, Findings& out) {
  if (!f.empty.empty()) {
    std::string titles;
    for (const auto& m : f.empty) titles += bracketed(m.title);
    out.issues.push_back(titles + "模块已开启但没有内容");
    out.suggestions.push_back("为" + titles + "补充真实内容；用不到的模块可以在编辑器中关闭");
  } else if (!f.from_profile) {
    if (f.view.education.empty()) {
      out.issues.push_back("缺少教育背景");
      out.suggestions.push_back("补充学校、专业、学历和起止时间");
    }
    if (f.view.experiences.empty()) {
      out.issues.push_back("没有工作、实习或项目经历");
      out.suggestions.push_back("至少补充一段与目标岗位相关的实习或项目经历");
    }
  }
}

// Because of how measure_experiences sorts entries, one entry shows up here as thin or as
// unquantified, never as both.
void check_depth(const ResumeFacts& f, Findings& out) {
  if (!f.thin.empty()) {
    out.issues.push_back(list_of(f.thin) + "只有标题或一两句话，看不出具体做了什么");
    out.suggestions.push_back("为" + list_of(f.thin) + "各写 3–5 条要点：做了什么、怎么做、结果如何");
  }
  if (!f.unquantified.empty()) {
    out.issues.push_back(list_of(f.unquantified) + "的描述没有量化结果");
    out.suggestions.push_back("为" + list_of(f.unquantified) +
                              "补充真实的数字：效率提升比例、用户或数据规模、节省的时间或成本");
  }
}

// The empty-summary suggestion is skipped when check_modules already reported the summary module
// as empty, so the same gap is not named twice.
void check_summary(const ResumeFacts& f, Findings& out) {
  if (f.summary_chars > kLongSummaryChars) {
    out.issues.push_back(bracketed("个人优势") + "约 " + std::to_string(f.summary_chars) + " 字，篇幅过长，重点被淹没");
    out.suggestions.push_back("把" + bracketed("个人优势") + "压缩到 150 字以内的 3–4 条，只留与目标岗位最相关的能力");
  } else if (f.view.summary.empty() &&
             std::none_of(f.empty.begin(), f.empty.end(), [](const auto& m) { return m.key == "summary"; })) {
    out.suggestions.push_back("在" + bracketed("个人优势") + "中用 2–3 句话概括核心能力和职业方向");
  }
}

void check_voice(const ResumeFacts& f, Findings& out) {
  if (!f.passive.empty()) {
    out.issues.push_back(list_of(f.passive) + "的描述看不出你本人做了什么");
    out.suggestions.push_back("为" + list_of(f.passive) + "的要点以“负责、主导、推动”等动词开头，突出你本人的行动");
  }
}

// Each check adds what it finds, in the order the user reads them.
constexpr void (*kResumeChecks[])(const ResumeFacts&, Findings&) = {check_contact, check_modules, check_depth,
                                                                    check_summary, check_voice};

}  // namespace

Json analyze_resume_by_rules(std::string_view resume_text) {
  const auto f = resume_facts(resume_text);
  const int total = resume_score(f);
  Findings findings;
  for (const auto check : kResumeChecks) check(f, findings);

  // The bands are 80 and up, 60 to 79, and below 60. The 62 from the example above gets the middle
  // verdict.
  const std::string verdict = total >= 80   ? "简历结构完整、内容扎实"
                              : total >= 60 ? "简历基本完整，内容深度还可加强"
                                            : "简历信息偏少，建议先补充关键模块";
  Json out = Json::object();
  out["score"] = total;
  // Only issues are counted here, so a resume whose sole finding is a suggestion (for instance a
  // missing email) still reads "未发现明显问题".
  out["summary"] = std::string(kOfflinePrefix) + verdict + "。共识别到 " + std::to_string(f.view.experiences.size()) +
                   " 段经历、" + std::to_string(f.view.education.size()) + " 段教育背景，经历描述约 " +
                   std::to_string(f.content_chars) + " 字" +
                   (findings.issues.empty() ? "，未发现明显问题。"
                                            : "，发现 " + std::to_string(findings.issues.size()) + " 处需要改进。");
  out["highlights"] = to_json_list(resume_highlights(f));
  out["issues"] = to_json_list(findings.issues);
  out["suggestions"] = to_json_list(findings.suggestions);
  return out;
}

}  // namespace lumora::ai::offline
