#include "ai/offline/match_analysis.hpp"

#include "ai/offline/offline_mark.hpp"
#include "ai/offline/profile_modules.hpp"
#include "ai/offline/resume_reading.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#include <re2/re2.h>

namespace lumora::ai::offline {
namespace {

int clampScore(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 100); }

std::vector<std::string> listAt(const Json& job, const char* key) {
  return textsOf(job.is_object() && job.contains(key) ? job[key] : Json());
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

std::string joinList(const std::vector<std::string>& items, std::size_t limit = 6) {
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < limit; ++i) out += (i ? "、" : "") + items[i];
  if (items.size() > limit) out += "等";  // callers follow the list with punctuation
  return out;
}

// A resume to match: the online profile when it holds anything, else the file's text.
// The file's text is not mixed into a profile: the user may have removed from the
// profile what the old file still says.
struct MatchResume {
  ResumeView view;
  std::string evidence;  // what the resume claims; contact data and wishes left out
  bool from_profile = false;
};

MatchResume readForMatch(const Json& record) {
  MatchResume r;
  const Json data = record.is_object() && record.contains("parsed_data") ? record["parsed_data"] : Json();
  if (profileHasContent(data)) {
    r.from_profile = true;
    r.view = readProfile(data);
    for (const auto& x : r.view.experiences) r.evidence += x.name + "\n" + x.role + "\n" + x.content + "\n";
    for (const auto& e : r.view.education) r.evidence += e + "\n";
    for (const auto& h : r.view.honors) r.evidence += h + "\n";
    r.evidence += r.view.summary + "\n";
    if (data.contains("custom_fields") && data["custom_fields"].is_array())
      for (const auto& f : data["custom_fields"]) r.evidence += textAt(f, "title") + " " + textAt(f, "value") + "\n";
    // Secondary lines (department, project type, major) and education details are evidence as well.
    for (const char* key : {"education", "work", "internship", "projects"})
      if (data.contains(key) && data[key].is_array())
        for (const auto& e : data[key]) r.evidence += textAt(e, "secondary") + "\n";
    if (data.contains("education") && data["education"].is_array())
      for (const auto& e : data["education"]) r.evidence += textAt(e, "content") + "\n";
  } else {
    r.view = readResume(record);
    r.evidence = r.view.text;
  }
  return r;
}

int degreeRank(std::string_view s) {
  if (text::contains(s, "博士")) return 5;
  if (text::containsAny(s, {"硕士", "研究生", "MBA"})) return 4;
  if (text::containsAny(s, {"本科", "学士"})) return 3;
  if (text::containsAny(s, {"大专", "专科"})) return 2;
  if (text::containsAny(s, {"高中", "中专"})) return 1;
  return 0;
}

const char* degreeName(int rank) {
  switch (rank) {
    case 5:
      return "博士";
    case 4:
      return "硕士";
    case 3:
      return "本科";
    case 2:
      return "大专";
    case 1:
      return "高中/中专";
    default:
      return "";
  }
}

std::chrono::year_month_day today() {
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
}

// A date field is short; anything longer is not a date and is not scanned.
constexpr std::size_t kDateFieldMaxBytes = 64;

// Months between two dates written as 2021-03-01, 2021.03, 2021年3月; an open end ("至今") is this month.
double monthsOf(std::string_view start, std::string_view end) {
  static const RE2 ym(R"(((?:19|20)\d{2})\D{0,3}(\d{1,2})?)");
  std::string sy_text, sm_text, ey_text, em_text;
  if (start.size() > kDateFieldMaxBytes ||
      !RE2::PartialMatch(re2::StringPiece(start.data(), start.size()), ym, &sy_text, &sm_text))
    return 0;
  const int sy = std::stoi(sy_text), sm = sm_text.empty() ? 1 : std::stoi(sm_text);
  const auto now = today();
  int ey = static_cast<int>(now.year()), em = static_cast<int>(static_cast<unsigned>(now.month()));
  if (end.size() <= kDateFieldMaxBytes &&
      RE2::PartialMatch(re2::StringPiece(end.data(), end.size()), ym, &ey_text, &em_text)) {
    ey = std::stoi(ey_text);
    em = em_text.empty() ? 12 : std::stoi(em_text);
  }
  return std::max(0, (ey - sy) * 12 + (em - sm));
}

std::string dateAt(const Json& e, const char* key, const char* other) {
  auto v = textAt(e, key);
  return v.empty() ? textAt(e, other) : v;
}

// Dated work entries are evidence; the work-years choice is used only without them.
double resumeYears(const Json& profile) {
  double months = 0;
  if (const Json* work = firstPresent(profile, {"work_entries", "work", "experience"}); work && work->is_array())
    for (const auto& e : *work)
      if (e.is_object()) months += monthsOf(dateAt(e, "start_date", "startDate"), dateAt(e, "end_date", "endDate"));
  if (months > 0) return months / 12.0;
  const auto option = textAt(profile, "work_years");
  if (option == "1年以内") return 0.5;
  if (option == "1-3年") return 2;
  if (option == "3-5年") return 4;
  if (option == "5-10年") return 7;
  if (option == "10年以上") return 10;
  return 0;
}

std::vector<std::u32string> cjkPairs(std::string_view line) {
  static const std::set<std::u32string> stop = {U"负责", U"相关", U"以上", U"能力", U"工作", U"进行", U"熟悉",
                                                U"具备", U"良好", U"优先", U"公司", U"岗位", U"我们", U"团队",
                                                U"参与", U"完成", U"根据", U"及时", U"以及", U"协助"};
  std::vector<std::u32string> out;
  const auto cps = text::decode(line);
  for (std::size_t i = 0; i + 1 < cps.size(); ++i)
    if (text::isCjk(cps[i]) && text::isCjk(cps[i + 1])) {
      std::u32string w{cps[i], cps[i + 1]};
      if (!stop.count(w)) out.push_back(std::move(w));
    }
  return out;
}

struct DutyOverlap {
  double share = -1;      // of the duties' words that the resume uses; -1 without duties
  std::string least_met;  // the duty line the resume echoes least
};

DutyOverlap dutiesOverlap(const Json& job, const std::string& evidence) {
  DutyOverlap out;
  std::set<std::u32string> all;
  double worst = 2;
  for (const auto& line : listAt(job, "responsibilities")) {
    const auto pairs = cjkPairs(line);
    if (pairs.empty()) continue;
    std::size_t hit = 0;
    for (const auto& w : pairs) {
      all.insert(w);
      hit += text::contains(evidence, text::encode(w));
    }
    const double share = static_cast<double>(hit) / pairs.size();
    if (share < worst) {
      worst = share;
      out.least_met = line;
    }
  }
  if (all.empty()) return out;
  std::size_t hit = 0;
  for (const auto& w : all) hit += text::contains(evidence, text::encode(w));
  out.share = static_cast<double>(hit) / all.size();
  return out;
}

Json scoredNote(int score, const std::string& analysis) {
  Json d = Json::object();
  d["score"] = score;
  d["analysis"] = analysis;
  return d;
}

Json dimension(const std::string& title, int score, const std::string& analysis) {
  Json d = scoredNote(score, analysis);
  d["title"] = title;
  return d;
}

std::string bracketed(const std::string& section) { return "「" + section + "」"; }

}  // namespace

int requiredYears(const Json& job) {
  // "3年以上数据分析经验", "3-5年工作经验"; a year such as 2023年 is not a duration.
  static const RE2 asked(R"((?:^|[^\d])(\d{1,2})\s*(?:(?:-|–|~|至|到)\s*\d{1,2}\s*)?年[^\n]{0,10}?(?:经验|工作))");
  static const RE2 bare(R"((?:^|[^\d])(\d{1,2})\s*(?:(?:-|–|~|至|到)\s*\d{1,2}\s*)?年)");
  std::string years;
  const auto experience = textAt(job, "experience");
  if (RE2::PartialMatch(experience, bare, &years)) return std::stoi(years);
  const auto s = joined(listAt(job, "requirements")) + "\n" + textAt(job, "jd_text");
  if (RE2::PartialMatch(s, asked, &years)) return std::stoi(years);
  return 0;
}

std::vector<std::string> jobKeywords(const Json& job) {
  std::vector<std::string> out;
  auto add = [&](const std::string& raw) {
    const auto name = text::trim(raw);
    if (name.empty() || out.size() >= 15) return;
    if (std::any_of(out.begin(), out.end(), [&](const auto& k) { return sameSkill(k, name); })) return;
    out.push_back(name);
  };
  for (const auto& skill : listAt(job, "skills")) {
    // A listed skill written as a sentence is measured by the skills it names.
    if (text::charCount(skill) > 12) {
      for (const auto& named : findSkills(skill, 4)) add(named);
    } else {
      add(skill);
    }
  }
  for (const auto& named : findSkills(joined(listAt(job, "requirements")), 12)) add(named);
  if (out.empty())
    for (const auto& named : findSkills(textAt(job, "jd_text") + "\n" + textAt(job, "title"), 10)) add(named);
  return out;
}

Json matchByRules(const Json& job, const Json& resume_record) {
  const auto resume = readForMatch(resume_record);
  const auto& view = resume.view;
  const auto keywords = jobKeywords(job);
  std::vector<std::string> covered, missing;
  for (const auto& k : keywords) (mentionsSkill(resume.evidence, k) ? covered : missing).push_back(k);
  const int coverage = keywords.empty() ? 0 : clampScore(100.0 * covered.size() / keywords.size());

  // 1. skills
  const int skill_score = keywords.empty() ? 50 : clampScore(15 + 0.85 * coverage);
  const std::string skill_note = keywords.empty()
                                     ? "JD 没有列出可识别的技能关键词，无法逐项比对"
                                     : "JD 的 " + std::to_string(keywords.size()) + " 个技能关键词中，简历体现了 " +
                                           std::to_string(covered.size()) + " 个" +
                                           (missing.empty() ? "" : "，未体现：" + joinList(missing, 4));

  // 2. experience
  std::size_t work_count = 0, internship_count = 0, project_count = 0;
  for (const auto& x : view.experiences) {
    work_count += x.kind == "工作经历";
    internship_count += x.kind == "实习经历";
    project_count += x.kind == "项目经历";
  }
  const int need = requiredYears(job);
  const double have = resumeYears(view.profile);
  int exp_score;
  std::string exp_note;
  if (need == 0) {
    exp_score = work_count > 0 ? 82 : internship_count > 0 ? 68 : project_count > 0 ? 55 : 35;
    exp_note = "JD 未限定年限；简历中有 " + std::to_string(work_count) + " 段工作、" +
               std::to_string(internship_count) + " 段实习经历";
  } else {
    exp_score = have >= need ? 92 : clampScore(30 + 60 * have / need);
    exp_note = "JD 要求约 " + std::to_string(need) + " 年经验，简历显示约 " +
               (have > 0 && have < 1 ? std::string("不足 1") : std::to_string(static_cast<int>(std::lround(have)))) +
               " 年";
  }

  // 3. projects and experiences that use the job's skills
  std::size_t relevant = 0;
  std::string best_relevant;
  for (const auto& x : view.experiences) {
    const auto body = x.name + "\n" + x.role + "\n" + x.content;
    const bool hits =
        std::any_of(keywords.begin(), keywords.end(), [&](const auto& k) { return mentionsSkill(body, k); });
    relevant += hits;
    if (hits && best_relevant.empty()) best_relevant = x.name;
  }
  // Relevant experiences count in full, others a little; a project module adds its own weight.
  const int project_score =
      view.experiences.empty()
          ? 15
          : clampScore(20 + std::min<std::size_t>(keywords.empty() ? view.experiences.size() : relevant, 3) * 18 +
                       std::min<std::size_t>(view.experiences.size(), 3) * 5 + (project_count > 0 ? 8 : 0));
  const std::string project_note = view.experiences.empty()
                                       ? "简历中没有可比对的工作、实习或项目经历"
                                       : std::to_string(relevant) + "/" + std::to_string(view.experiences.size()) +
                                             " 段经历用到了岗位要求的技能" +
                                             (best_relevant.empty() ? "" : "，如「" + best_relevant + "」");

  // 4. education
  const int need_degree =
      degreeRank(textAt(job, "education") + joined(listAt(job, "requirements")) + textAt(job, "jd_text"));
  int have_degree = 0;
  for (const auto& e : view.education) have_degree = std::max(have_degree, degreeRank(e));
  int edu_score;
  if (view.education.empty())
    edu_score = 30;
  else if (need_degree == 0)
    edu_score = have_degree > 0 ? 82 : 70;
  else if (have_degree >= need_degree)
    edu_score = 95;
  else if (have_degree == 0)
    edu_score = 60;  // written without a degree: unknown, not lower
  else if (have_degree == need_degree - 1)
    edu_score = 55;
  else
    edu_score = 35;
  std::string edu_note;
  if (view.education.empty())
    edu_note = "简历没有填写教育背景";
  else if (need_degree == 0)
    edu_note = "JD 未限定学历；简历学历：" + view.education.front();
  else if (have_degree >= need_degree)
    edu_note = std::string("学历满足 JD 的") + degreeName(need_degree) + "要求";
  else if (have_degree == 0)
    edu_note = std::string("JD 要求") + degreeName(need_degree) + "，简历未写明学历";
  else
    edu_note =
        std::string("JD 要求") + degreeName(need_degree) + "，简历为" + degreeName(have_degree) + "，需用经历弥补";

  // 5. duties
  const auto duties = dutiesOverlap(job, resume.evidence);
  const int duty_score = duties.share < 0 ? 50 : clampScore(20 + 80 * std::min(1.0, duties.share * 1.6));
  const std::string duty_note =
      duties.share < 0 ? "JD 没有单独列出岗位职责"
                       : "简历用语与岗位职责的重合度约 " + std::to_string(clampScore(duties.share * 100)) + "%";

  // 6. completeness, as the editor measures it
  const int complete = resume.from_profile ? profileCompleteness(view.profile) : (view.empty() ? 0 : 50);
  const auto empty = resume.from_profile ? emptyModules(view.profile) : std::vector<ProfileModule>{};
  std::string empty_titles;
  for (const auto& m : empty) empty_titles += bracketed(m.title);
  const std::string complete_note = resume.from_profile ? "在线简历完整度约 " + std::to_string(complete) + "%" +
                                                              (empty.empty() ? "" : "，空缺：" + empty_titles)
                                                        : "尚未填写在线简历，按上传文件的文字评估";

  Json dimensions = Json::array();
  dimensions.push_back(dimension("专业技能", skill_score, skill_note));
  dimensions.push_back(dimension("工作经验", exp_score, exp_note));
  dimensions.push_back(dimension("项目经历", project_score, project_note));
  dimensions.push_back(dimension("教育背景", edu_score, edu_note));
  dimensions.push_back(dimension("职责匹配", duty_score, duty_note));
  dimensions.push_back(dimension("简历完整度", complete, complete_note));

  const int overall = clampScore(0.3 * skill_score + 0.2 * exp_score + 0.15 * project_score + 0.1 * edu_score +
                                 0.15 * duty_score + 0.1 * complete);
  const int competitive = clampScore((skill_score + exp_score + project_score) / 3.0);
  const int risk = clampScore(100 - (0.5 * skill_score + 0.3 * exp_score + 0.2 * project_score));
  const int impact = clampScore(0.4 * (100 - complete) + std::min<std::size_t>(missing.size(), 5) * 8 +
                                (view.experiences.empty() ? 20 : 0));

  // Suggestions name the gap and the module where it is closed; they never ask the
  // user to claim what they have not done.
  std::vector<std::string> suggestions;
  const std::string experience_sections = project_count > 0 || work_count == 0 ? "项目经历" : "工作经历";
  if (!missing.empty())
    suggestions.push_back("简历中没有体现 JD 要求的 " + joinList(missing, 5) + "：如确实用过，写进" +
                          bracketed(experience_sections) + "的具体描述，说明用在什么场景、解决了什么问题、结果如何；" +
                          "没有用过的不要硬写，面试前补充学习即可");
  if (need > 0 && have < need)
    suggestions.push_back("JD 要求约 " + std::to_string(need) + " 年经验：在" + bracketed("工作经历") +
                          "中写全每段的起止时间，让年限一目了然");
  else if (need == 0 && work_count == 0 && internship_count == 0)
    suggestions.push_back("补充" + bracketed("实习经历") + "或" + bracketed("工作经历") +
                          "，哪怕时间较短也能说明实际能力");
  if (!view.experiences.empty() && relevant < view.experiences.size() && !keywords.empty())
    suggestions.push_back("在" + bracketed(experience_sections) + "中突出与岗位相关的内容，写清你的角色、用到的 " +
                          joinList(covered.empty() ? keywords : covered, 3) + "，以及量化结果");
  else if (view.experiences.empty())
    suggestions.push_back("补充与岗位职责相近的" + bracketed("项目经历") + "，写清你的角色、行动和结果");
  if (view.education.empty())
    suggestions.push_back("补全" + bracketed("教育背景") + "：学校、专业与学历");
  else if (need_degree > 0 && have_degree == 0)
    suggestions.push_back("在" + bracketed("教育背景") + "中写明学历（JD 要求" + degreeName(need_degree) + "）");
  if (duty_score < 60 && !duties.least_met.empty())
    suggestions.push_back("参照 JD 职责「" + text::truncateChars(duties.least_met, 40) + "」的用语，在" +
                          bracketed("工作经历") + "中描述你做过的同类工作");
  if (!empty.empty() && complete < 80) suggestions.push_back("补全空缺的模块：" + empty_titles);
  if (suggestions.empty())
    suggestions.push_back("简历与岗位匹配良好，面试前围绕 " + joinList(covered, 3) + " 准备 2–3 个 STAR 案例");

  const auto title = textAt(job, "title");
  std::string summary = std::string(kOfflinePrefix) + "简历与「" + (title.empty() ? "目标岗位" : title) +
                        "」的综合匹配度为 " + std::to_string(overall) + " 分，JD 关键词覆盖率 " +
                        std::to_string(coverage) + "%。";
  summary += overall >= 75   ? "整体匹配较好，可重点准备技术深挖。"
             : overall >= 55 ? "基本匹配，需补强缺失的技能与经历表述。"
                             : "匹配度偏低，建议先补充相关经历再投递。";

  Json result = Json::object();
  result["dimensions"] = std::move(dimensions);
  result["jd_coverage"] = coverage;
  result["competitiveness"] =
      scoredNote(competitive, competitive >= 70 ? "技能、经验与项目三项较扎实，在同类候选人中具备一定竞争力"
                                                : "技能、经验或项目存在短板，竞争力一般");
  result["interview_risk"] = scoredNote(risk, missing.empty() ? "JD 关键技能均有体现，主要风险在细节深挖"
                                                              : "面试官可能追问简历未体现的：" + joinList(missing, 4));
  result["optimization_impact"] = scoredNote(
      impact, impact >= 40 ? "补全资料与关键词后匹配度有明显提升空间" : "简历已较完整，优化空间主要在表达细节");
  result["summary"] = summary;
  result["core_keywords"] = toJsonList(covered);
  result["missing_keywords"] = toJsonList(missing);
  result["suggestions"] = toJsonList(suggestions);

  Json out = Json::object();
  out["score"] = overall;
  out["result"] = std::move(result);
  return out;
}

}  // namespace lumora::ai::offline
