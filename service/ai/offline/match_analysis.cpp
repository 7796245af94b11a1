/*
 * Scores how well one resume fits one structured job description, using fixed rules and no model.
 * match_by_rules reads the resume from the online profile when it has content, or else from the
 * uploaded file's text. It gathers every measured fact once into a MatchFacts, runs each entry of
 * kMatchDimensions over those facts and sums the scores by weight. The per-dimension scores then
 * feed the outlook figures, and the duty score decides whether a wording suggestion is added. The
 * keyword lists and counts shape the summary and the suggestions.
 */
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

// Rounds half away from zero before clamping, so 84.5 becomes 85 and -3 becomes 0.
int clamp_score(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 100); }

// Passes a null Json to texts_of when the job is not an object or lacks the key, so a missing
// field is read the same way as an absent value.
std::vector<std::string> list_at(const Json& job, const char* key) {
  return texts_of(job.is_object() && job.contains(key) ? job[key] : Json());
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

// Joins at most limit items with the ideographic comma. Items a, b, c with limit 2 give a、b等.
std::string join_list(const std::vector<std::string>& items, std::size_t limit = 6) {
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

// Uses exactly one source. For a profile, evidence collects names, roles, content, education,
// honors, summary, custom fields, secondary lines and education details, one per line. Keyword and
// duty checks then search all of them as a single text.
MatchResume read_for_match(const Json& record) {
  MatchResume r;
  const Json data = record.is_object() && record.contains("parsed_data") ? record["parsed_data"] : Json();
  if (profile_has_content(data)) {
    r.from_profile = true;
    r.view = read_profile(data);
    for (const auto& x : r.view.experiences) r.evidence += x.name + "\n" + x.role + "\n" + x.content + "\n";
    for (const auto& e : r.view.education) r.evidence += e + "\n";
    for (const auto& h : r.view.honors) r.evidence += h + "\n";
    r.evidence += r.view.summary + "\n";
    if (data.contains("custom_fields") && data["custom_fields"].is_array())
      for (const auto& f : data["custom_fields"]) r.evidence += text_at(f, "title") + " " + text_at(f, "value") + "\n";
    // Secondary lines (department, project type, major) and education details are evidence as well.
    for (const char* key : {"education", "work", "internship", "projects"})
      if (data.contains(key) && data[key].is_array())
        for (const auto& e : data[key]) r.evidence += text_at(e, "secondary") + "\n";
    if (data.contains("education") && data["education"].is_array())
      for (const auto& e : data["education"]) r.evidence += text_at(e, "content") + "\n";
  } else {
    r.view = read_resume(record);
    r.evidence = r.view.text;
  }
  return r;
}

// Checks from the highest degree down, so a text naming several degrees returns the highest. For
// example, 本科及以上，硕士优先 gives 4.
int degree_rank(std::string_view s) {
  if (text::contains(s, "博士")) return 5;
  if (text::contains_any(s, {"硕士", "研究生", "MBA"})) return 4;
  if (text::contains_any(s, {"本科", "学士"})) return 3;
  if (text::contains_any(s, {"大专", "专科"})) return 2;
  if (text::contains_any(s, {"高中", "中专"})) return 1;
  return 0;
}

const char* degree_name(int rank) {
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

// Today's date in UTC, because system_clock counts from the UTC epoch.
std::chrono::year_month_day today() {
  return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
}

// A date field is short; anything longer is not a date and is not scanned.
constexpr std::size_t kDateFieldMaxBytes = 64;

// Months between two dates written as 2021-03-01, 2021.03, 2021年3月; an open end ("至今") is this month.
double months_of(std::string_view start, std::string_view end) {
  // Captures a year from 1900 to 2099 and, after at most three non-digits, an optional one- or
  // two-digit month. The first such match in the field is used.
  static const RE2 kYm(R"(((?:19|20)\d{2})\D{0,3}(\d{1,2})?)");
  std::string sy_text, sm_text, ey_text, em_text;
  if (start.size() > kDateFieldMaxBytes ||
      !RE2::PartialMatch(re2::StringPiece(start.data(), start.size()), kYm, &sy_text, &sm_text))
    return 0;
  // A start without a month counts from January, and an end without a month runs to December, so
  // 2020 to 2020 gives 11 months.
  const int sy = std::stoi(sy_text), sm = sm_text.empty() ? 1 : std::stoi(sm_text);
  const auto now = today();
  // When the end holds no readable date (至今, empty or too long), the current year and month are
  // used.
  int ey = static_cast<int>(now.year()), em = static_cast<int>(static_cast<unsigned>(now.month()));
  if (end.size() <= kDateFieldMaxBytes &&
      RE2::PartialMatch(re2::StringPiece(end.data(), end.size()), kYm, &ey_text, &em_text)) {
    ey = std::stoi(ey_text);
    em = em_text.empty() ? 12 : std::stoi(em_text);
  }
  // For example, 2021-03-01 to 2023.06 gives (2023-2021)*12 + (6-3) = 27 months. An end before the
  // start gives 0, not a negative count.
  return std::max(0, (ey - sy) * 12 + (em - sm));
}

// Accepts both the snake_case and the camelCase spelling of a date key.
std::string date_at(const Json& e, const char* key, const char* other) {
  auto v = text_at(e, key);
  return v.empty() ? text_at(e, other) : v;
}

// Dated work entries are evidence; the work-years choice is used only without them.
double resume_years(const Json& profile) {
  double months = 0;
  // Adds up the months of every object entry in the first list present under these keys. An entry
  // without a readable start adds 0.
  if (const Json* work = first_present(profile, {"work_entries", "work", "experience"}); work && work->is_array())
    for (const auto& e : *work)
      if (e.is_object()) months += months_of(date_at(e, "start_date", "startDate"), date_at(e, "end_date", "endDate"));
  if (months > 0) return months / 12.0;
  // Each work-years option maps to a rough midpoint, for example 3-5年 to 4. An unknown option, or
  // none, gives 0.
  const auto option = text_at(profile, "work_years");
  if (option == "1年以内") return 0.5;
  if (option == "1-3年") return 2;
  if (option == "3-5年") return 4;
  if (option == "5-10年") return 7;
  if (option == "10年以上") return 10;
  return 0;
}

// Builds overlapping pairs of adjacent CJK code points and drops common filler pairs. 负责数据分析
// yields 责数, 数据, 据分 and 分析. A non-CJK character breaks the run, so Latin words add no pairs.
std::vector<std::u32string> cjk_pairs(std::string_view line) {
  static const std::set<std::u32string> kStop = {U"负责", U"相关", U"以上", U"能力", U"工作", U"进行", U"熟悉",
                                                 U"具备", U"良好", U"优先", U"公司", U"岗位", U"我们", U"团队",
                                                 U"参与", U"完成", U"根据", U"及时", U"以及", U"协助"};
  std::vector<std::u32string> out;
  const auto cps = text::decode(line);
  for (std::size_t i = 0; i + 1 < cps.size(); ++i)
    if (text::is_cjk(cps[i]) && text::is_cjk(cps[i + 1])) {
      std::u32string w{cps[i], cps[i + 1]};
      if (!kStop.count(w)) out.push_back(std::move(w));
    }
  return out;
}

struct DutyOverlap {
  double share = -1;      // of the duties' words that the resume uses; -1 without duties
  std::string least_met;  // the duty line the resume echoes least
};

// Works on two levels. Per duty line, the share of that line's pairs found in the evidence picks
// least_met. Across all lines, the distinct pairs give share.
DutyOverlap duties_overlap(const Json& job, const std::string& evidence) {
  DutyOverlap out;
  std::set<std::u32string> all;
  // Starts above any possible share, since shares lie in 0..1. The first line with pairs therefore
  // always becomes least_met, and a later line replaces it only with a strictly lower share.
  double worst = 2;
  for (const auto& line : list_at(job, "responsibilities")) {
    const auto pairs = cjk_pairs(line);
    // A line without CJK pairs, such as an all-English duty, is skipped and can never become
    // least_met.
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
  // When no duty line has pairs, share stays at -1, which duty_fit reads as "no duties listed".
  if (all.empty()) return out;
  std::size_t hit = 0;
  for (const auto& w : all) hit += text::contains(evidence, text::encode(w));
  out.share = static_cast<double>(hit) / all.size();
  return out;
}

Json scored_note(int score, const std::string& analysis) {
  Json d = Json::object();
  d["score"] = score;
  d["analysis"] = analysis;
  return d;
}

Json dimension(const std::string& title, int score, const std::string& analysis) {
  Json d = scored_note(score, analysis);
  d["title"] = title;
  return d;
}

std::string bracketed(const std::string& section) { return "「" + section + "」"; }

}  // namespace

// The experience field is tried first with the looser pattern. Only when it yields no number are
// the requirements and the full JD text searched, and there the number must be followed within ten
// characters by 经验 or 工作. A range keeps its lower bound, so 3-5年 gives 3.
int required_years(const Json& job) {
  // "3年以上数据分析经验", "3-5年工作经验"; a year such as 2023年 is not a duration.
  static const RE2 kAsked(R"((?:^|[^\d])(\d{1,2})\s*(?:(?:-|–|~|至|到)\s*\d{1,2}\s*)?年[^\n]{0,10}?(?:经验|工作))");
  // The leading (?:^|[^\d]) stops a one- or two-digit count from being taken from the tail of a
  // four-digit year, so 2023年 does not match.
  static const RE2 kBare(R"((?:^|[^\d])(\d{1,2})\s*(?:(?:-|–|~|至|到)\s*\d{1,2}\s*)?年)");
  std::string years;
  const auto experience = text_at(job, "experience");
  if (RE2::PartialMatch(experience, kBare, &years)) return std::stoi(years);
  const auto s = joined(list_at(job, "requirements")) + "\n" + text_at(job, "jd_text");
  if (RE2::PartialMatch(s, kAsked, &years)) return std::stoi(years);
  return 0;
}

// Collects at most 15 distinct skills in priority order. Listed skills come first, then skills
// found in the requirements. Only if the list is still empty are the JD text and title searched.
// Names that same_skill judges equal are kept once, in the form first seen.
std::vector<std::string> job_keywords(const Json& job) {
  std::vector<std::string> out;
  auto add = [&](const std::string& raw) {
    const auto name = text::trim(raw);
    if (name.empty() || out.size() >= 15) return;
    if (std::any_of(out.begin(), out.end(), [&](const auto& k) { return same_skill(k, name); })) return;
    out.push_back(name);
  };
  for (const auto& skill : list_at(job, "skills")) {
    // A listed skill written as a sentence is measured by the skills it names.
    if (text::char_count(skill) > 12) {
      for (const auto& named : find_skills(skill, 4)) add(named);
    } else {
      add(skill);
    }
  }
  for (const auto& named : find_skills(joined(list_at(job, "requirements")), 12)) add(named);
  if (out.empty())
    for (const auto& named : find_skills(text_at(job, "jd_text") + "\n" + text_at(job, "title"), 10)) add(named);
  return out;
}

namespace {

// What the scoring reads about one job and one resume, worked out once.
struct MatchFacts {
  // Held by reference, so a MatchFacts must not outlive the MatchResume it was built from.
  const MatchResume& resume;
  std::vector<std::string> keywords, covered, missing;
  int coverage = 0;
  std::size_t work_count = 0, internship_count = 0, project_count = 0;
  int need_years = 0;
  double have_years = 0;
  // relevant counts experiences whose name, role or content mention any keyword. best_relevant is
  // the name of the first such experience.
  std::size_t relevant = 0;
  std::string best_relevant;
  int need_degree = 0, have_degree = 0;
  DutyOverlap duties;
  // Comes from profile_completeness for a profile. For a file it is 50 when the view has content
  // and 0 when it is empty.
  int complete = 0;
  std::vector<ProfileModule> empty;
  std::string empty_titles;
};

// Adds each bool as 0 or 1. An experience of any other kind is in none of the three counts but can
// still count as relevant.
void count_experiences(MatchFacts& f, const std::vector<Experience>& experiences) {
  for (const auto& x : experiences) {
    f.work_count += x.kind == "工作经历";
    f.internship_count += x.kind == "实习经历";
    f.project_count += x.kind == "项目经历";
  }
  for (const auto& x : experiences) {
    const auto body = x.name + "\n" + x.role + "\n" + x.content;
    const bool hits =
        std::any_of(f.keywords.begin(), f.keywords.end(), [&](const auto& k) { return mentions_skill(body, k); });
    f.relevant += hits;
    if (hits && f.best_relevant.empty()) f.best_relevant = x.name;
  }
}

// Keywords must be set before count_experiences runs, because it tests each experience against
// them. Each keyword lands in exactly one of covered or missing, so 3 covered out of 5 gives
// coverage 60.
MatchFacts match_facts(const Json& job, const MatchResume& resume) {
  MatchFacts f{resume};
  const auto& view = resume.view;
  f.keywords = job_keywords(job);
  for (const auto& k : f.keywords) (mentions_skill(resume.evidence, k) ? f.covered : f.missing).push_back(k);
  f.coverage = f.keywords.empty() ? 0 : clamp_score(100.0 * f.covered.size() / f.keywords.size());
  f.need_years = required_years(job);
  f.have_years = resume_years(view.profile);
  count_experiences(f, view.experiences);
  // The degree requirement reads education, requirements and JD text together, so the highest
  // degree named anywhere becomes the need.
  f.need_degree =
      degree_rank(text_at(job, "education") + joined(list_at(job, "requirements")) + text_at(job, "jd_text"));
  for (const auto& e : view.education) f.have_degree = std::max(f.have_degree, degree_rank(e));
  f.duties = duties_overlap(job, resume.evidence);
  f.complete = resume.from_profile ? profile_completeness(view.profile) : (view.empty() ? 0 : 50);
  if (resume.from_profile) f.empty = empty_modules(view.profile);
  for (const auto& m : f.empty) f.empty_titles += bracketed(m.title);
  return f;
}

struct Scored {
  int score;
  std::string note;
};

// Maps coverage linearly onto 15..100, so coverage 60 gives 15 + 51 = 66. With no keywords the
// neutral 50 is returned.
Scored skill_fit(const MatchFacts& f) {
  if (f.keywords.empty()) return {50, "JD 没有列出可识别的技能关键词，无法逐项比对"};
  return {clamp_score(15 + 0.85 * f.coverage), "JD 的 " + std::to_string(f.keywords.size()) +
                                                   " 个技能关键词中，简历体现了 " + std::to_string(f.covered.size()) +
                                                   " 个" +
                                                   (f.missing.empty() ? "" : "，未体现：" + join_list(f.missing, 4))};
}

// Without a year requirement, the score is fixed by the strongest kind of experience present. With
// one, meeting it gives 92, and falling short scales up from 30: 1.5 of 3 years gives 30 + 30 =
// 60. A requirement of 0 years is treated the same as no requirement found.
Scored experience_fit(const MatchFacts& f) {
  if (f.need_years == 0)
    return {f.work_count > 0         ? 82
            : f.internship_count > 0 ? 68
            : f.project_count > 0    ? 55
                                     : 35,
            "JD 未限定年限；简历中有 " + std::to_string(f.work_count) + " 段工作、" +
                std::to_string(f.internship_count) + " 段实习经历"};
  const double have = f.have_years;
  return {have >= f.need_years ? 92 : clamp_score(30 + 60 * have / f.need_years),
          "JD 要求约 " + std::to_string(f.need_years) + " 年经验，简历显示约 " +
              (have > 0 && have < 1 ? std::string("不足 1") : std::to_string(static_cast<int>(std::lround(have)))) +
              " 年"};
}

// Relevant experiences count in full, others a little; a project module adds its own weight.
Scored project_fit(const MatchFacts& f) {
  const auto& experiences = f.resume.view.experiences;
  if (experiences.empty()) return {15, "简历中没有可比对的工作、实习或项目经历"};
  // Adds 18 for each relevant experience up to three (every experience counts when there are no
  // keywords to test), 5 for each experience of any kind up to three, and 8 if any project exists.
  // Two relevant out of four with a project give 20 + 36 + 15 + 8 = 79. The ceiling is 97.
  return {clamp_score(20 + std::min<std::size_t>(f.keywords.empty() ? experiences.size() : f.relevant, 3) * 18 +
                      std::min<std::size_t>(experiences.size(), 3) * 5 + (f.project_count > 0 ? 8 : 0)),
          std::to_string(f.relevant) + "/" + std::to_string(experiences.size()) + " 段经历用到了岗位要求的技能" +
              (f.best_relevant.empty() ? "" : "，如「" + f.best_relevant + "」")};
}

Scored education_fit(const MatchFacts& f) {
  const auto& education = f.resume.view.education;
  if (education.empty()) return {30, "简历没有填写教育背景"};
  if (f.need_degree == 0) return {f.have_degree > 0 ? 82 : 70, "JD 未限定学历；简历学历：" + education.front()};
  if (f.have_degree >= f.need_degree) return {95, std::string("学历满足 JD 的") + degree_name(f.need_degree) + "要求"};
  // Written without a degree: unknown, not lower.
  if (f.have_degree == 0) return {60, std::string("JD 要求") + degree_name(f.need_degree) + "，简历未写明学历"};
  // One level below the need gives 55 and anything lower gives 35. 大专 against 本科 is 55, and 高中/中专
  // against 本科 is 35.
  return {f.have_degree == f.need_degree - 1 ? 55 : 35, std::string("JD 要求") + degree_name(f.need_degree) +
                                                            "，简历为" + degree_name(f.have_degree) + "，需用经历弥补"};
}

Scored duty_fit(const MatchFacts& f) {
  if (f.duties.share < 0) return {50, "JD 没有单独列出岗位职责"};
  // Multiplies the overlap by 1.6 and caps it at 1, so a share of 0.625 or more scores 100, and
  // 0.5 scores 20 + 64 = 84.
  return {clamp_score(20 + 80 * std::min(1.0, f.duties.share * 1.6)),
          "简历用语与岗位职责的重合度约 " + std::to_string(clamp_score(f.duties.share * 100)) + "%"};
}

// As the editor measures it.
Scored completeness_fit(const MatchFacts& f) {
  // Uses the completeness figure as the score directly. For a file, that figure is the fixed 50 or
  // 0 set in match_facts.
  if (!f.resume.from_profile) return {f.complete, "尚未填写在线简历，按上传文件的文字评估"};
  return {f.complete, "在线简历完整度约 " + std::to_string(f.complete) + "%" +
                          (f.empty.empty() ? "" : "，空缺：" + f.empty_titles)};
}

struct MatchDimension {
  const char* title;
  double weight;  // in the overall score
  Scored (*score)(const MatchFacts&);
};

// The weights add up to 1.0, so the weighted sum stays on the 0..100 scale. The order here is also
// the order of the dimensions in the result.
constexpr MatchDimension kMatchDimensions[] = {
    {"专业技能", 0.3, skill_fit},     {"工作经验", 0.2, experience_fit}, {"项目经历", 0.15, project_fit},
    {"教育背景", 0.1, education_fit}, {"职责匹配", 0.15, duty_fit},      {"简历完整度", 0.1, completeness_fit},
};
// Indexes into the scores collected in kMatchDimensions order, so they must change whenever that
// array is reordered.
constexpr std::size_t kSkillDimension = 0, kExperienceDimension = 1, kProjectDimension = 2, kDutyDimension = 4;

// Suggestions name the gap and the module where it is closed; they never ask the
// user to claim what they have not done.
void suggest_skills_and_years(const MatchFacts& f, const std::string& sections, std::vector<std::string>& out) {
  if (!f.missing.empty())
    out.push_back("简历中没有体现 JD 要求的 " + join_list(f.missing, 5) + "：如确实用过，写进" + bracketed(sections) +
                  "的具体描述，说明用在什么场景、解决了什么问题、结果如何；" +
                  "没有用过的不要硬写，面试前补充学习即可");
  // Asks for start and end dates only when years are required and the resume shows fewer. When no
  // years are required, it suggests adding experience only if the resume has no work or
  // internship.
  if (f.need_years > 0 && f.have_years < f.need_years)
    out.push_back("JD 要求约 " + std::to_string(f.need_years) + " 年经验：在" + bracketed("工作经历") +
                  "中写全每段的起止时间，让年限一目了然");
  else if (f.need_years == 0 && f.work_count == 0 && f.internship_count == 0)
    out.push_back("补充" + bracketed("实习经历") + "或" + bracketed("工作经历") + "，哪怕时间较短也能说明实际能力");
}

void suggest_experiences_and_education(const MatchFacts& f, const std::string& sections,
                                       std::vector<std::string>& out) {
  const auto& view = f.resume.view;
  // Suggests highlighting relevant content only when some experience mentions no keyword. It names
  // the covered skills when there are any, and otherwise the JD's own keywords.
  if (!view.experiences.empty() && f.relevant < view.experiences.size() && !f.keywords.empty())
    out.push_back("在" + bracketed(sections) + "中突出与岗位相关的内容，写清你的角色、用到的 " +
                  join_list(f.covered.empty() ? f.keywords : f.covered, 3) + "，以及量化结果");
  else if (view.experiences.empty())
    out.push_back("补充与岗位职责相近的" + bracketed("项目经历") + "，写清你的角色、行动和结果");
  if (view.education.empty())
    out.push_back("补全" + bracketed("教育背景") + "：学校、专业与学历");
  else if (f.need_degree > 0 && f.have_degree == 0)
    out.push_back("在" + bracketed("教育背景") + "中写明学历（JD 要求" + degree_name(f.need_degree) + "）");
}

std::vector<std::string> match_suggestions(const MatchFacts& f, int duty_score) {
  std::vector<std::string> out;
  // Points suggestions at the project module when projects exist or no work is recorded, and
  // otherwise at work experience.
  const std::string sections = f.project_count > 0 || f.work_count == 0 ? "项目经历" : "工作经历";
  suggest_skills_and_years(f, sections, out);
  suggest_experiences_and_education(f, sections, out);
  // Depends on the score from duty_fit and on a least-met line, so a JD without CJK duty lines
  // never triggers this suggestion.
  if (duty_score < 60 && !f.duties.least_met.empty())
    out.push_back("参照 JD 职责「" + text::truncate_chars(f.duties.least_met, 40) + "」的用语，在" +
                  bracketed("工作经历") + "中描述你做过的同类工作");
  if (!f.empty.empty() && f.complete < 80) out.push_back("补全空缺的模块：" + f.empty_titles);
  // The fallback appears only when no rule above produced a suggestion.
  if (out.empty())
    out.push_back("简历与岗位匹配良好，面试前围绕 " + join_list(f.covered, 3) + " 准备 2–3 个 STAR 案例");
  return out;
}

std::string match_summary(const Json& job, int overall, int coverage) {
  const auto title = text_at(job, "title");
  std::string summary = std::string(kOfflinePrefix) + "简历与「" + (title.empty() ? "目标岗位" : title) +
                        "」的综合匹配度为 " + std::to_string(overall) + " 分，JD 关键词覆盖率 " +
                        std::to_string(coverage) + "%。";
  // Bands of the overall score: 75 and above, 55 to 74, and below 55.
  summary += overall >= 75   ? "整体匹配较好，可重点准备技术深挖。"
             : overall >= 55 ? "基本匹配，需补强缺失的技能与经历表述。"
                             : "匹配度偏低，建议先补充相关经历再投递。";
  return summary;
}

// Competitiveness, interview risk and what optimizing would bring, from the dimension scores.
void add_outlook(Json& result, const MatchFacts& f, const std::vector<int>& scores) {
  const int skill = scores[kSkillDimension], experience = scores[kExperienceDimension],
            project = scores[kProjectDimension];
  // For example, skill 66, experience 60 and project 79 give competitiveness 68 and risk 100 - (33
  // + 18 + 15.8) = 33.
  const int competitive = clamp_score((skill + experience + project) / 3.0);
  const int risk = clamp_score(100 - (0.5 * skill + 0.3 * experience + 0.2 * project));
  // Impact grows with the missing share of completeness, adds 8 for each missing keyword up to
  // five, and adds 20 more when there are no experiences. Completeness 50 with two missing
  // keywords gives 20 + 16 = 36.
  const int impact = clamp_score(0.4 * (100 - f.complete) + std::min<std::size_t>(f.missing.size(), 5) * 8 +
                                 (f.resume.view.experiences.empty() ? 20 : 0));
  result["competitiveness"] =
      scored_note(competitive, competitive >= 70 ? "技能、经验与项目三项较扎实，在同类候选人中具备一定竞争力"
                                                 : "技能、经验或项目存在短板，竞争力一般");
  result["interview_risk"] =
      scored_note(risk, f.missing.empty() ? "JD 关键技能均有体现，主要风险在细节深挖"
                                          : "面试官可能追问简历未体现的：" + join_list(f.missing, 4));
  result["optimization_impact"] = scored_note(
      impact, impact >= 40 ? "补全资料与关键词后匹配度有明显提升空间" : "简历已较完整，优化空间主要在表达细节");
}

}  // namespace

// The overall score is the weighted sum of the six dimension scores, rounded and clamped. scores
// keeps them in table order for the outlook and the duty suggestion.
Json match_by_rules(const Json& job, const Json& resume_record) {
  const auto resume = read_for_match(resume_record);
  const auto facts = match_facts(job, resume);
  Json dimensions = Json::array();
  std::vector<int> scores;
  double weighted = 0;
  for (const auto& d : kMatchDimensions) {
    const auto scored = d.score(facts);
    dimensions.push_back(dimension(d.title, scored.score, scored.note));
    scores.push_back(scored.score);
    weighted += d.weight * scored.score;
  }
  const int overall = clamp_score(weighted);

  Json result = Json::object();
  result["dimensions"] = std::move(dimensions);
  result["jd_coverage"] = facts.coverage;
  add_outlook(result, facts, scores);
  result["summary"] = match_summary(job, overall, facts.coverage);
  // Core keywords are the JD keywords that the resume evidence mentions.
  result["core_keywords"] = to_json_list(facts.covered);
  result["missing_keywords"] = to_json_list(facts.missing);
  result["suggestions"] = to_json_list(match_suggestions(facts, scores[kDutyDimension]));

  Json out = Json::object();
  out["score"] = overall;
  out["result"] = std::move(result);
  return out;
}

}  // namespace lumora::ai::offline
