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

const std::vector<std::string_view> kActionVerbs = {"负责", "主导", "设计", "推动", "优化", "实现", "搭建", "完成",
                                                    "带领", "策划", "制定", "落地", "提升", "重构", "开发", "建立"};

constexpr std::size_t kLongSummaryChars = 300;
constexpr std::size_t kThinEntryChars = 20;

std::string bracketed(std::string_view s) { return "「" + std::string(s) + "」"; }

std::string listOf(const std::vector<std::string>& items, std::size_t limit = 3) {
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < limit; ++i) out += bracketed(items[i]);
  if (items.size() > limit) out += " 等 " + std::to_string(items.size()) + " 段";
  return out;
}

std::string entryLabel(const Experience& x) {
  if (!x.name.empty()) return x.name;
  if (!x.role.empty()) return x.role;
  return x.kind;
}

bool profileInput(std::string_view text) {
  const auto t = text::trim(text);
  if (t.empty() || t.front() != '{') return false;
  return Json::parse(t, nullptr, false).is_object();
}

}  // namespace

Json analyzeResumeByRules(std::string_view resume_text) {
  const bool from_profile = profileInput(resume_text);
  const auto view = readResumeText(resume_text);
  const auto& p = view.profile;
  const bool has_name = !text::trim(textAt(p, "name")).empty();
  const bool has_mobile = !text::trim(textAt(p, "mobile")).empty();
  const bool has_email = !text::trim(textAt(p, "email")).empty();
  const bool has_target = !text::trim(textAt(p, "target_title")).empty() || !text::trim(textAt(p, "title")).empty();

  // Depth of each experience: what it says, whether it counts its results, whose action it shows.
  std::vector<std::string> thin, unquantified, passive;
  std::size_t rich = 0, quantified = 0, content_chars = 0, verbs = 0;
  for (const auto& x : view.experiences) {
    const auto m = text::measure(x.content);
    const auto chars = m.cjk_chars + m.ascii_words;
    content_chars += chars;
    const auto own_verbs = text::countOccurrences(x.content, kActionVerbs);
    verbs += own_verbs;
    if (chars < kThinEntryChars)
      thin.push_back(entryLabel(x));
    else
      ++rich;
    if (chars >= kThinEntryChars && own_verbs == 0) passive.push_back(entryLabel(x));
    if (m.numbers > 0)
      ++quantified;
    else if (chars >= kThinEntryChars)
      unquantified.push_back(entryLabel(x));
  }
  const auto summary_chars = text::charCount(view.summary);
  const auto empty = from_profile ? emptyModules(p) : std::vector<ProfileModule>{};
  std::string evidence;
  for (const auto& x : view.experiences) evidence += x.name + "\n" + x.role + "\n" + x.content + "\n";
  evidence += view.summary + "\n";
  for (const auto& h : view.honors) evidence += h + "\n";
  const auto skills = findSkills(from_profile ? evidence : view.text, 10);

  double score = 0;
  score += (has_name + has_mobile + has_email) * 4.0;
  score += has_target ? 4.0 : 0.0;
  score += view.education.empty() ? 0.0 : 10.0;
  score += std::min<std::size_t>(view.experiences.size(), 3) * 5.0 + std::min<std::size_t>(rich, 3) * 3.0;
  score += std::min(15.0, content_chars / 300.0 * 15.0);
  score += std::min<std::size_t>(quantified, 3) * 5.0;
  score += std::min<std::size_t>(verbs, 5) * 2.0;
  score += view.summary.empty() ? 0.0 : summary_chars > kLongSummaryChars ? 2.0 : 5.0;
  score += view.honors.empty() ? 0.0 : 5.0;
  score -= std::min<std::size_t>(empty.size(), 4) * 2.0;
  const int total = std::clamp(static_cast<int>(std::lround(score)), 0, 100);

  std::vector<std::string> highlights, issues, suggestions;
  if (has_name && (has_mobile || has_email)) highlights.push_back("联系方式清楚，招聘方能直接联系到你");
  if (!view.education.empty()) highlights.push_back("教育背景清楚：" + view.education.front());
  if (rich >= 2) highlights.push_back("有 " + std::to_string(rich) + " 段经历写出了具体内容");
  if (quantified >= 1) highlights.push_back(std::to_string(quantified) + " 段经历用数字说明了成果，可信度高");
  if (verbs >= 3) highlights.push_back("多用“负责、主导、优化”等动词描述个人贡献");
  if (!skills.empty()) {
    std::string list;
    for (std::size_t i = 0; i < skills.size() && i < 6; ++i) list += (i ? "、" : "") + skills[i];
    highlights.push_back("经历中体现的技能关键词：" + list);
  }
  if (!view.honors.empty()) highlights.push_back("有荣誉或证书：" + view.honors.front());

  if (!has_mobile && !has_email) {
    issues.push_back("没有联系方式：" + bracketed("基础信息") + "中手机号和邮箱都未填写");
    suggestions.push_back("在" + bracketed("基础信息") + "中填写手机号和邮箱，否则招聘方无法联系你");
  } else if (!has_mobile || !has_email) {
    suggestions.push_back(std::string("在") + bracketed("基础信息") + "中补充" + (has_mobile ? "邮箱" : "手机号") +
                          "，方便招聘方用不同方式联系");
  }
  if (!has_name) {
    issues.push_back("没有填写姓名");
    suggestions.push_back("在" + bracketed("基础信息") + "中填写真实姓名");
  }
  if (!has_target) {
    issues.push_back("没有写明求职意向，看不出你想做什么岗位");
    suggestions.push_back("在" + bracketed("求职意向") + "中写明目标岗位和意向城市");
  }
  if (!empty.empty()) {
    std::string titles;
    for (const auto& m : empty) titles += bracketed(m.title);
    issues.push_back(titles + "模块已开启但没有内容");
    suggestions.push_back("为" + titles + "补充真实内容；用不到的模块可以在编辑器中关闭");
  } else if (!from_profile) {
    if (view.education.empty()) {
      issues.push_back("缺少教育背景");
      suggestions.push_back("补充学校、专业、学历和起止时间");
    }
    if (view.experiences.empty()) {
      issues.push_back("没有工作、实习或项目经历");
      suggestions.push_back("至少补充一段与目标岗位相关的实习或项目经历");
    }
  }
  if (!thin.empty()) {
    issues.push_back(listOf(thin) + "只有标题或一两句话，看不出具体做了什么");
    suggestions.push_back("为" + listOf(thin) + "各写 3–5 条要点：做了什么、怎么做、结果如何");
  }
  if (!unquantified.empty()) {
    issues.push_back(listOf(unquantified) + "的描述没有量化结果");
    suggestions.push_back("为" + listOf(unquantified) +
                          "补充真实的数字：效率提升比例、用户或数据规模、节省的时间或成本");
  }
  if (summary_chars > kLongSummaryChars) {
    issues.push_back(bracketed("个人优势") + "约 " + std::to_string(summary_chars) + " 字，篇幅过长，重点被淹没");
    suggestions.push_back("把" + bracketed("个人优势") + "压缩到 150 字以内的 3–4 条，只留与目标岗位最相关的能力");
  } else if (view.summary.empty() &&
             std::none_of(empty.begin(), empty.end(), [](const auto& m) { return m.key == "summary"; })) {
    suggestions.push_back("在" + bracketed("个人优势") + "中用 2–3 句话概括核心能力和职业方向");
  }
  if (!passive.empty()) {
    issues.push_back(listOf(passive) + "的描述看不出你本人做了什么");
    suggestions.push_back("为" + listOf(passive) + "的要点以“负责、主导、推动”等动词开头，突出你本人的行动");
  }

  const std::string verdict = total >= 80   ? "简历结构完整、内容扎实"
                              : total >= 60 ? "简历基本完整，内容深度还可加强"
                                            : "简历信息偏少，建议先补充关键模块";
  Json out = Json::object();
  out["score"] = total;
  out["summary"] =
      std::string(kOfflinePrefix) + verdict + "。共识别到 " + std::to_string(view.experiences.size()) + " 段经历、" +
      std::to_string(view.education.size()) + " 段教育背景，经历描述约 " + std::to_string(content_chars) + " 字" +
      (issues.empty() ? "，未发现明显问题。" : "，发现 " + std::to_string(issues.size()) + " 处需要改进。");
  out["highlights"] = toJsonList(highlights);
  out["issues"] = toJsonList(issues);
  out["suggestions"] = toJsonList(suggestions);
  return out;
}

}  // namespace lumora::ai::offline
