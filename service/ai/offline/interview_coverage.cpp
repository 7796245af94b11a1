#include "ai/offline/interview_coverage.hpp"

#include "ai/offline/candidate_turns.hpp"
#include "ai/offline/list_items.hpp"
#include "ai/offline/match_analysis.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <set>

namespace lumora::ai::offline {
namespace {

constexpr std::size_t kMaxSkills = 6;
constexpr std::size_t kMaxDuties = 4;
constexpr std::size_t kDutyChars = 24;

// Pairs across a function character ("活跃与留存") are not words.
const std::u32string kFunctionChars = U"与和的及并或等中对为在了其把将从到";

// Two-character Chinese words of a text, without the filler words every JD uses.
std::set<std::u32string> content_words(std::string_view line) {
  static const std::set<std::u32string> kStop = {U"负责", U"相关", U"以上", U"能力", U"工作", U"进行", U"熟悉",
                                                 U"具备", U"良好", U"优先", U"公司", U"岗位", U"我们", U"团队",
                                                 U"参与", U"完成", U"根据", U"及时", U"以及", U"协助", U"持续",
                                                 U"日常", U"各类", U"相应", U"有效", U"一定", U"支持", U"提供"};
  auto word_char = [&](char32_t c) { return text::is_cjk(c) && kFunctionChars.find(c) == std::u32string::npos; };
  std::set<std::u32string> out;
  const auto cps = text::decode(line);
  for (std::size_t i = 0; i + 1 < cps.size(); ++i)
    if (word_char(cps[i]) && word_char(cps[i + 1])) {
      std::u32string w{cps[i], cps[i + 1]};
      if (!kStop.count(w)) out.insert(std::move(w));
    }
  return out;
}

std::string duty_name(const std::string& line) {
  auto name = text::trim(strip_list_marker(line));
  while (!name.empty() && (name.back() == ';' || name.back() == '.')) name.pop_back();
  for (std::string_view end : {"；", "。", "，"})
    while (name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0)
      name.erase(name.size() - end.size());
  return text::cut_at_clause(name, kDutyChars);
}

// The clauses of the answers that name the skill; a clause that says it was never used does not count.
bool speaks_of_skill(const std::string& answers, const std::string& skill) {
  static const std::vector<std::string_view> kNegations = {
      "没用过", "没有用过", "不会", "不熟", "没接触", "没有接触", "没学过", "没做过", "没有做过", "不了解", "不太了解"};
  for (const auto& clause : text::clauses(answers))
    if (mentions_skill(clause, skill) && !text::contains_any(clause, kNegations)) return true;
  return false;
}

}  // namespace

std::vector<JobPoint> job_points(const Json& job) {
  std::vector<JobPoint> points;
  for (const auto& skill : job_keywords(job)) {
    if (points.size() >= kMaxSkills) break;
    points.push_back({skill, false});
  }
  std::size_t duties = 0;
  const auto lines = texts_of(job.is_object() && job.contains("responsibilities") ? job["responsibilities"] : Json());
  for (const auto& line : lines) {
    if (duties >= kMaxDuties) break;
    auto name = duty_name(line);
    if (name.empty() || content_words(name).empty()) continue;
    points.push_back({std::move(name), true});
    ++duties;
  }
  return points;
}

bool answers_cover(const JobPoint& point, const std::string& answers) {
  if (!point.duty) return speaks_of_skill(answers, point.name);
  // A duty counts as spoken to when the answers name a skill it names, or use three of its
  // words, or a third of them: the pairs include some that straddle two real words, which
  // answers rarely repeat.
  for (const auto& skill : find_skills(point.name, 3))
    if (speaks_of_skill(answers, skill)) return true;
  const auto words = content_words(point.name);
  if (words.empty()) return false;
  std::size_t hit = 0;
  for (const auto& w : words) hit += text::contains(answers, text::encode(w));
  return hit >= 3 || (hit >= 1 && hit * 3 >= words.size());
}

bool answers_tell_of(const Experience& x, const std::string& answers) {
  if (x.name.empty()) return false;
  if (text::contains_keyword(answers, x.name)) return true;
  const auto words = content_words(x.name);
  if (words.empty()) return false;
  std::size_t hit = 0;
  for (const auto& w : words) hit += text::contains(answers, text::encode(w));
  return hit * 2 > words.size();
}

std::string candidate_answers(const Json& transcript) {
  std::string all;
  for (const auto& e : real_answers(transcript)) all += e.reply + "\n";
  return all;
}

std::vector<std::string> uncovered_points(const Json& job, const Json& transcript) {
  const auto answers = candidate_answers(transcript);
  std::vector<std::string> out;
  for (const auto& p : job_points(job))
    if (!answers_cover(p, answers)) out.push_back(p.name);
  return out;
}

}  // namespace lumora::ai::offline
