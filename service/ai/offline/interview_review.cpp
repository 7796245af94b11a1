/*
 * Turns an interview transcript into two offline, rule-based results: review_by_rules scores five
 * dimensions and writes a review, and measure_delivery measures how each answer was spoken. For
 * the review, read_review_facts fills one ReviewFacts in place with the real answers, the refusals
 * and questions back, point coverage, running tallies and chosen example answers. Each answer is
 * grouped into a thread with the replies to the probes on it. Each dimension function then reads
 * only those facts, and the highlights, improvements and summary reuse them together with the
 * dimension scores. For delivery, tally_turn walks the transcript in order, and a DeliveryTally
 * carries the elapsed counter and the length of the interviewer's last question from turn to turn.
 */
#include "ai/offline/interview_review.hpp"

#include "ai/offline/answer_analysis.hpp"
#include "ai/offline/answer_drafts.hpp"
#include "ai/offline/answer_features.hpp"
#include "ai/offline/candidate_turns.hpp"
#include "ai/offline/interview_coverage.hpp"
#include "ai/offline/match_analysis.hpp"
#include "ai/offline/offline_mark.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace lumora::ai::offline {
namespace {

// Rounds to the nearest integer first, then clamps to 0–100: 103.6 becomes 104 and then 100, and
// -2.4 becomes -2 and then 0.
int clamp_score(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 100); }

Json dimension(const char* title, int score, const std::string& analysis) {
  Json d = Json::object();
  d["title"] = title;
  d["score"] = score;
  d["analysis"] = analysis;
  return d;
}

// Bands by length: under 30 gives 30, 30–79 gives 60, 80–299 gives 85, 300–600 gives 92. Past 600
// the score drops back to 72, so an over-long thread scores below a medium one.
double expression_score(std::size_t length) {
  if (length < 30) return 30;
  if (length < 80) return 60;
  if (length < 300) return 85;
  if (length <= 600) return 92;
  return 72;
}

std::string quoted(const std::string& s) { return "“" + s + "”"; }

// ---- Reading: the real answers, each measured --------------------------------------------

struct Answer {
  // Also the number evidence() and PointSeen::answer cite; PointSeen uses 0 for "none".
  int index;             // 1-based among the real answers
  std::string question;  // what it answers: the question part of the interviewer's turn
  std::string text;
  // Features of this answer's own text, used for per-answer counts and for picking the best and
  // thinnest answers.
  AnswerFeatures f;
  int score;
  bool followed_up;  // it answers a probe on the answer before it
  bool story;        // the question asks for an experience, not an introduction or a motive
  // The answer with the replies to the probes on it: a story is judged whole, so a probe's
  // reply is not faulted for lacking what the first answer said.
  std::string whole;
  // Features and score of the whole thread, shared by every answer in it; these drive expression,
  // structure and the weakest-story choice.
  AnswerFeatures wf;
  int whole_score = 0;
  // For a thread's first answer, set when the whole thread lacks substance, or when it is a story
  // with fewer than two STAR parts and a length under 60. For a probe reply, set only when its own
  // text lacks substance.
  bool thin = false;
};

// A question that quotes the candidate back or asks for the missing part is a probe.
bool is_probe(const std::string& question, const std::string& previous_answer) {
  // These fixed phrases quote back or ask for the role, the result or data, and they mark a probe
  // whatever the previous answer said.
  if (text::contains_any(question, {"你提到“", "你说“", "具体是怎么做的", "本人具体负责", "结果怎么样", "具体的数据"}))
    return true;
  // Otherwise the question must repeat the previous answer's quotable fact; an empty fact never
  // counts as a match.
  const auto fact = quotable_fact(previous_answer);
  return !fact.empty() && text::contains(question, fact);
}

// The question an interviewer's turn asks, without the acknowledgement before it: from its first
// sentence that asks something, or its last sentence.
std::string question_part(const std::string& turn) {
  // Decoded to code points so that each full-width mark is a single unit to compare.
  const auto cps = text::decode(turn);
  std::size_t start = 0, first_ask = std::u32string::npos, last_start = 0;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    // Records the start of the sentence that holds the first question mark, not the mark itself.
    // For "好的。你负责什么？还有吗？" the result runs from "你负责什么？" to the end, later sentences included.
    if (cps[i] == U'？' && first_ask == std::u32string::npos) first_ask = start;
    if (cps[i] == U'。' || cps[i] == U'？' || cps[i] == U'！') {
      // Moves only when the mark is not the last character, so a turn ending in "。" keeps its last
      // sentence instead of an empty tail. For "谢谢。请介绍一下自己。" the result is "请介绍一下自己。".
      if (i + 1 < cps.size()) last_start = i + 1;
      start = i + 1;
    }
  }
  // With no question mark the last sentence is used; a turn with no end mark at all comes back
  // whole.
  const auto from = first_ask != std::u32string::npos ? first_ask : last_start;
  return text::trim(text::encode(std::u32string_view(cps).substr(from)));
}

std::vector<Answer> read_answers(const Json& transcript, const Json& job, const std::vector<std::string>& keywords) {
  const auto job_view = read_job(job);
  std::vector<Answer> out;
  for (const auto& e : real_answers(transcript)) {
    // Fields are set in declaration order. story starts true but is reset just below, and whole,
    // wf, whole_score and thin are filled by the thread pass.
    Answer a{e.index, question_part(e.question), text::trim(e.reply), {}, 0, false, true, "", {}, 0, false};
    a.f = measure_answer(a.text, keywords);
    a.score = answer_score(a.f, !keywords.empty());
    // Probes are judged only against the answer just before, so the first answer is never a
    // follow-up.
    a.followed_up = !out.empty() && is_probe(a.question, out.back().text);
    const auto kind = ask_of(a.question, job_view).kind;
    a.story = kind == AskKind::story || kind == AskKind::skill || kind == AskKind::project_follow_ups;
    // A probe reply takes the kind of the thread it continues, even when the probe's wording would
    // be classed differently.
    if (a.followed_up) a.story = out.back().story;
    // This applies after inheritance, so a probe asking for more of the introduction is never a
    // story either.
    if (text::contains(a.question, "多介绍")) a.story = false;  // more of the introduction
    out.push_back(std::move(a));
  }
  // Each thread (an answer and the replies to its probes) is measured whole.
  for (std::size_t i = 0; i < out.size();) {
    // A thread runs from i up to the next answer that is not a follow-up. Flags [false, true,
    // true, false] give the threads [0,3) and [3,4).
    std::size_t end = i + 1;
    while (end < out.size() && out[end].followed_up) ++end;
    std::string whole;
    // Each answer's text is followed by a newline, including the last one.
    for (std::size_t k = i; k < end; ++k) whole += out[k].text + "\n";
    const auto wf = measure_answer(whole, keywords);
    const int ws = answer_score(wf, !keywords.empty());
    for (std::size_t k = i; k < end; ++k) {
      out[k].whole = whole;
      out[k].wf = wf;
      out[k].whole_score = ws;
      // The first answer carries the thread's verdict; a reply is faulted only for its own
      // emptiness.
      out[k].thin = k == i ? !has_substance(whole) || (wf.star_parts < 2 && wf.length < 60 && out[k].story)
                           : !has_substance(out[k].text);
    }
    // end is always greater than i, so every pass moves forward to the next thread's first answer.
    i = end;
  }
  return out;
}

struct NonAnswers {
  std::vector<std::string> refusals, questions_back;
};

// Only these two kinds are kept; every other non-answer kind is dropped. Replies are stored as
// they came, without trimming.
NonAnswers read_non_answers(const Json& transcript) {
  NonAnswers n;
  for (const auto& e : exchanges_of(transcript)) {
    if (e.kind == TurnKind::refusal) n.refusals.push_back(e.reply);
    if (e.kind == TurnKind::question_back) n.questions_back.push_back(e.reply);
  }
  return n;
}

// ---- Understanding: coverage of the job's points, with the clause that showed each -------

struct PointSeen {
  std::string name;
  int answer = 0;      // the first answer that covered it, 0 when none
  std::string clause;  // the words that showed it
};

// The clause of an answer that names the point, cut for quoting.
std::string clause_showing(const JobPoint& p, const std::string& answer) {
  // Returns the first single clause that covers the point, cut to 26. When only the joined text
  // covered it, the answer's quotable fact is used instead, and that may be empty.
  for (const auto& c : text::clauses(answer))
    if (answers_cover(p, c)) return text::cut_at_clause(c, 26);
  return text::cut_at_clause(quotable_fact(answer), 26);
}

// The text so far grows answer by answer, so a point spread across several answers is credited to
// the answer that completes it. Its clause is sought only in that answer.
std::vector<PointSeen> coverage(const Json& job, const std::vector<Answer>& answers) {
  std::vector<PointSeen> out;
  std::string so_far;
  const auto points = job_points(job);
  // out stays index-aligned with points; answer 0 means not yet covered, since indices start at 1.
  for (const auto& p : points) out.push_back({p.name, 0, ""});
  for (const auto& a : answers) {
    so_far += a.text + "\n";
    for (std::size_t i = 0; i < points.size(); ++i)
      if (out[i].answer == 0 && answers_cover(points[i], so_far)) {
        out[i].answer = a.index;
        out[i].clause = clause_showing(points[i], a.text);
      }
  }
  return out;
}

// ---- Per-answer feedback: one strength, one fix ------------------------------------------

std::string strength_of(const AnswerFeatures& f, const std::string& text) {
  const auto fact = quotable_fact(text, 24);
  // The first matching case wins: quantified result, own action, job keywords, two or more STAR
  // parts, substance, then a fixed fallback. Each case appends the quoted fact only when one was
  // found.
  if (f.has_result && f.quantified > 0 && !fact.empty()) return "用数据讲清了结果：" + quoted(fact);
  if (f.has_action && f.own_role) return "讲到了你本人的做法" + (fact.empty() ? std::string() : "：" + quoted(fact));
  if (!f.covered.empty())
    return "联系了岗位要求的" + join_list(f.covered, 3) + (fact.empty() ? std::string() : "：" + quoted(fact));
  if (f.star_parts >= 2) return "有背景也有做法，结构比较完整" + (fact.empty() ? std::string() : "：" + quoted(fact));
  if (has_substance(text)) return "正面回应了问题" + (fact.empty() ? std::string() : "：" + quoted(fact));
  return "态度直接，没有回避问题";
}

std::string fix_of(const AnswerFeatures& f, const std::string& text) {
  // Only the first failing check is reported. An answer missing both its action and its result is
  // told about the action alone.
  if (!has_substance(text))
    return "只说了" + quoted(text::cut_at_clause(text::trim(text), 16)) + "，请讲一个具体的例子：背景、你的做法和结果";
  if (f.star_parts == 0) return "现在是观点，请配一次亲身经历：当时的情况、你的做法和结果";
  if (!f.has_action) return "补充你具体做了什么，按步骤讲";
  if (f.team_only) return "多讲你本人负责的部分，用“我”而不是“我们”";
  if (!f.has_result) return "补充最后的结果，以及它带来的变化";
  if (f.quantified == 0) return "给结果配上真实的数字，如提升比例、节省的时间";
  if (!f.has_situation && !f.has_task) return "开头用一句话交代背景和目标，让对方听懂为什么做";
  if (f.length > 600) return "压缩到两分钟内：先说结论，再展开一两个要点";
  // Reached only when every earlier check passes.
  return "结尾用一句话联系这个岗位，说明这段经验怎么用上";
}

Json answer_feedback(const std::vector<Answer>& answers, const Json& job) {
  Json out = Json::array();
  for (const auto& a : answers) {
    Json item = Json::object();
    item["index"] = a.index;
    item["question"] = text::cut_at_clause(a.question, 40);
    item["quote"] = text::cut_at_clause(a.text, 40);
    item["score"] = a.score;
    if (!a.story && !a.followed_up) {
      // An introduction, a motive, a salary answer: judged on the points such an answer needs.
      const Json analysis = analyze_answer_by_rules(Json{{"content", a.question}}, job, a.text);
      const auto strengths = texts_of(analysis.value("strengths", Json::array()));
      const auto suggestions = texts_of(analysis.value("suggestions", Json::array()));
      const auto fact = quotable_fact(a.text, 24);
      item["strength"] = strengths.empty() ? strength_of(a.f, a.text)
                                           : strengths.front() + (fact.empty() ? std::string() : "：" + quoted(fact));
      item["fix"] = suggestions.empty() ? fix_of(a.f, a.text) : suggestions.front();
    } else if (a.followed_up) {
      const auto fact = quotable_fact(a.text, 24);
      item["strength"] =
          has_substance(a.text) && !fact.empty() ? "追问后补充了" + quoted(fact) : strength_of(a.f, a.text);
      // A substantive reply gets the thread's suggestion, since the thread is judged as one story.
      // An empty reply is asked for details about its own text.
      item["fix"] = has_substance(a.text) ? fix_of(a.wf, a.whole) : "追问时给出具体细节：" + fix_of(a.f, a.text);
    } else {
      // The first answer of a thread is judged by the whole thread.
      item["strength"] = strength_of(a.wf, a.whole);
      item["fix"] = fix_of(a.wf, a.whole);
    }
    out.push_back(std::move(item));
  }
  return out;
}

// The weakest story, with the replies to its probes, rewritten from the candidate's own clauses.
Json stronger_version(const std::vector<Answer>& answers) {
  const Answer* weakest = nullptr;
  for (const auto& a : answers) {
    // Only a thread's first answer that is a story can be chosen. The strict < keeps the earliest
    // on ties.
    if (!a.story || a.followed_up) continue;
    if (!weakest || a.whole_score < weakest->whole_score) weakest = &a;
  }
  // A null result tells review_by_rules to leave out stronger_answer.
  if (!weakest) return nullptr;
  Json out = Json::object();
  out["index"] = weakest->index;
  out["question"] = text::cut_at_clause(weakest->question, 40);
  out["original"] = text::trim(weakest->whole);
  out["improved"] =
      "以下只用了你这次回答里的原话，括号处请用真实情况补充：\n" + star_outline(weakest->whole) + "\n" + kOfflineTag;
  return out;
}

// ---- Deciding: the five dimensions, each citing what was said ----------------------------

const Answer* best(const std::vector<Answer>& answers) {
  const Answer* b = nullptr;
  // Probe replies and non-stories take part too; the strict > keeps the earliest answer on ties.
  for (const auto& a : answers)
    if (!b || a.score > b->score) b = &a;
  return b;
}

const Answer* thinnest(const std::vector<Answer>& answers) {
  const Answer* t = nullptr;
  // Considers thin answers only and keeps the shortest by its own length; nullptr when no answer
  // is thin.
  for (const auto& a : answers)
    if (a.thin && (!t || a.f.length < t->f.length)) t = &a;
  return t;
}

std::string evidence(const Answer& a) {
  const auto fact = quotable_fact(a.text, 24);
  return "第 " + std::to_string(a.index) + " 个回答" + (fact.empty() ? std::string() : "中的" + quoted(fact));
}

// Used when there are no real answers: every dimension is 0, and only the job's uncovered points
// are still reported.
Json empty_review(const Json& job, const Json& transcript) {
  Json review = Json::object();
  Json dims = Json::array();
  for (const char* t : {"专业能力", "沟通表达", "逻辑结构", "岗位匹配", "应变能力"})
    dims.push_back(dimension(t, 0, "本次面试没有作答记录"));
  review["dimensions"] = std::move(dims);
  review["summary"] =
      std::string(kOfflinePrefix) + "本次面试没有有效的作答记录，无法评估。建议完整回答几道题后再结束面试。";
  review["highlights"] = Json::array();
  review["improvements"] = to_json_list({"至少完成自我介绍和一道项目经历题，再结束面试以获得有效复盘"});
  review["uncovered_points"] = to_json_list(uncovered_points(job, transcript));
  review["answer_feedback"] = Json::array();
  Json out = Json::object();
  out["score"] = 0;
  out["review"] = std::move(review);
  return out;
}

// What the five dimensions read about the answers, worked out once.
struct ReviewFacts {
  std::vector<std::string> keywords;
  std::vector<Answer> answers;
  NonAnswers others;
  // A double so that ratios divide in floating point. The dimension functions run only when it is
  // non-zero, because review_by_rules returns first for an empty answer list.
  double n = 0;
  // Expression and structure are judged per thread (an answer with the replies to its probes),
  // structure only on stories: an introduction has no STAR parts to miss.
  double expression = 0, structure = 0;
  std::size_t total_length = 0, thin = 0, keyword_answers = 0, quantified = 0, complete = 0, threads = 0, stories = 0;
  std::vector<PointSeen> points;
  std::vector<std::string> covered_names, uncovered;
  const PointSeen* shown = nullptr;
  // -1 when the job lists no points; the dimensions then fall back to other measures.
  double point_share = -1;
  // The share of probe replies with substance, or the share of non-thin answers when there were no
  // probes.
  double follow_share = 0;
  const Answer* top = nullptr;
  const Answer* weak = nullptr;
  const Answer* structured = nullptr;  // the story that tells its action and result most fully
  const Answer* probed = nullptr;      // the reply to a probe worth naming
  std::string lacking;                 // one story that stops short, named by its own words
};

void tally_answers(ReviewFacts& f) {
  for (const auto& a : f.answers) {
    // These four counts include every answer, probe replies too; the rest counts one entry per
    // thread.
    f.total_length += a.f.length;
    f.thin += a.thin;
    f.keyword_answers += !a.f.covered.empty();
    f.quantified += a.f.quantified > 0;
    if (a.followed_up) continue;
    ++f.threads;
    f.expression += expression_score(a.wf.length);
    if (!a.story) continue;
    ++f.stories;
    // Scoring for a story thread: 20 plus 17 per STAR part plus 12 when enumerated, capped at 100.
    // Three parts, enumerated, give 20+51+12 = 83; four parts, enumerated, reach the cap.
    f.structure += std::min(100.0, 20.0 + a.wf.star_parts * 17.0 + (a.wf.enumerated ? 12.0 : 0.0));
    f.complete += a.wf.has_action && a.wf.has_result;
  }
}

void tally_points(ReviewFacts& f, const Json& job) {
  f.points = coverage(job, f.answers);
  for (const auto& p : f.points) {
    if (p.answer == 0) {
      f.uncovered.push_back(p.name);
      continue;
    }
    f.covered_names.push_back(p.name);
    // The first covered point with a clause to quote; it points into f.points, which is not
    // resized after this.
    if (!f.shown && !p.clause.empty()) f.shown = &p;
  }
  // Three of eight points covered gives 0.375.
  f.point_share = f.points.empty() ? -1 : static_cast<double>(f.covered_names.size()) / f.points.size();
}

void pick_examples(ReviewFacts& f) {
  f.top = best(f.answers);
  f.weak = thinnest(f.answers);
  // Among story thread heads with both an action and a result, the one with the most STAR parts
  // wins; the earliest wins ties.
  for (const auto& a : f.answers)
    if (a.story && !a.followed_up && a.wf.has_action && a.wf.has_result &&
        (!f.structured || a.wf.star_parts > f.structured->wf.star_parts))
      f.structured = &a;
  // Searched only when some story lacks an action or a result, and only a story with substance is
  // named, so lacking may stay empty.
  if (f.complete < f.stories) {
    for (const auto& a : f.answers)
      if (a.story && !a.followed_up && !(a.wf.has_action && a.wf.has_result) && has_substance(a.text)) {
        f.lacking = quoted(text::cut_at_clause(a.text, 16)) + "缺少" + (a.wf.has_action ? "结果" : "具体做法");
        break;
      }
  }
  // Keeps the last probe reply, unless a reply without substance appears first, which stops the
  // search there.
  for (const auto& a : f.answers)
    if (a.followed_up) {
      f.probed = &a;
      if (!has_substance(a.text)) break;  // the weak reply to a probe is the one worth naming
    }
}

// Filled in place: the facts point into their own answers and points.
void read_review_facts(ReviewFacts& f, const Json& job, const Json& transcript) {
  // The order matters: the keywords feed answer measuring, the answers feed the tallies and
  // coverage, and pick_examples reads complete and stories.
  f.keywords = job_keywords(job);
  f.answers = read_answers(transcript, job, f.keywords);
  f.others = read_non_answers(transcript);
  f.n = static_cast<double>(f.answers.size());
  tally_answers(f);
  tally_points(f, job);
  const auto follow_ups =
      std::count_if(f.answers.begin(), f.answers.end(), [](const Answer& a) { return a.followed_up; });
  const auto follow_ups_rich = std::count_if(f.answers.begin(), f.answers.end(),
                                             [](const Answer& a) { return a.followed_up && has_substance(a.text); });
  // With no probes, 5 answers of which 1 is thin give 1 - 1/5 = 0.8.
  f.follow_share = follow_ups > 0 ? static_cast<double>(follow_ups_rich) / follow_ups : 1.0 - f.thin / f.n;
  pick_examples(f);
}

// Each comment names what was said, not only how much.
struct Scored {
  int score;
  std::string note;
};

Scored professional_dimension(const ReviewFacts& f) {
  std::string note;
  if (f.point_share < 0)
    note = "岗位未列出可识别的技能和职责，按回答中的做法和成果评估";
  else if (f.shown)
    note = "谈到了" + join_list(f.covered_names, 4) + "，如第 " + std::to_string(f.shown->answer) + " 个回答中的" +
           quoted(f.shown->clause);
  else if (f.top && !quotable_fact(f.top->text).empty())
    note = "回答还没有谈到岗位的技能和职责，如" + evidence(*f.top) + "可以联系" + join_list(f.keywords, 3) + "来讲";
  else
    note = "回答还没有谈到岗位的技能和职责";
  if (!f.uncovered.empty() && f.point_share >= 0) note += "；尚未谈到：" + join_list(f.uncovered, 3);
  // With no job points the score is 40 + 50 × the quantified share: 2 of 4 answers gives 65.
  // Otherwise it is 30 + 70 × point_share: 0.375 gives 56.25, which rounds to 56.
  return {f.point_share < 0 ? clamp_score(40 + 50 * f.quantified / f.n) : clamp_score(30 + 70 * f.point_share), note};
}

Scored communication_dimension(const ReviewFacts& f) {
  // The average is over every answer, probe replies included, while the score below averages one
  // expression score per thread.
  const auto avg_length = static_cast<std::size_t>(std::lround(f.total_length / f.n));
  std::string note = "平均每个回答约 " + std::to_string(avg_length) + " 字";
  if (f.top && has_substance(f.top->text)) note += "；表达最完整的是" + evidence(*f.top);
  if (f.weak) note += "；" + quoted(text::cut_at_clause(f.weak->text, 16)) + "过于简短";
  // max with 1 keeps the divisor above zero.
  return {clamp_score(f.expression / std::max<std::size_t>(f.threads, 1)), note};
}

Scored logic_dimension(const ReviewFacts& f) {
  std::string note;
  if (f.structured)
    note = evidence(*f.structured) + "讲清了做法和结果";
  else if (f.stories == 0)
    note = "本次没有讲述具体经历的回答，无法判断叙事结构";
  else
    note = "回答多停留在观点，缺少“做法—结果”的完整过程";
  if (!f.lacking.empty()) note += "；" + f.lacking;
  // 60 when there is no story to judge; otherwise the mean structure score of the story threads.
  return {f.stories == 0 ? 60 : clamp_score(f.structure / f.stories), note};
}

Scored fit_dimension(const ReviewFacts& f) {
  std::string note =
      std::to_string(f.keyword_answers) + "/" + std::to_string(f.answers.size()) + " 个回答联系了岗位要求";
  if (f.keyword_answers == 0 && f.top && !quotable_fact(f.top->text).empty() && !f.keywords.empty())
    note += "；" + evidence(*f.top) + "可以点明与" + join_list(f.keywords, 2) + "的关系";
  for (const auto& a : f.answers)
    if (!a.f.covered.empty()) {
      // Builds a skill point from the first matched keyword so that clause_showing can find the
      // clause that names it.
      note += "，如第 " + std::to_string(a.index) + " 个回答中的" +
              quoted(clause_showing({a.f.covered.front(), false}, a.text));
      break;
    }
  // Uses the keyword share of answers, or the quantified share when the job has no keywords. Two
  // of five answers give 35 + 26 = 61.
  return {clamp_score(35 + 65 * (f.keywords.empty() ? f.quantified / f.n : f.keyword_answers / f.n)), note};
}

Scored adaptability_dimension(const ReviewFacts& f) {
  std::string note;
  if (f.probed && has_substance(f.probed->text))
    note = "追问后补充了" + quoted(text::cut_at_clause(quotable_fact(f.probed->text), 24));
  else if (f.probed)
    note = "追问时只回答了" + quoted(text::cut_at_clause(f.probed->text, 16)) + "，没有给出细节";
  else {
    note = std::to_string(f.thin) + "/" + std::to_string(f.answers.size()) + " 个回答过于简短或缺少展开";
    if (f.weak) note += "，如" + quoted(text::cut_at_clause(f.weak->text, 16));
  }
  if (!f.others.refusals.empty()) note += "；有 " + std::to_string(f.others.refusals.size()) + " 个问题没有作答";
  const double n = f.n;
  // n = 4, thin = 1, follow_share = 0.5 and one refusal give 20 + 41.25 + 7.5 + 10 - 5 = 73.75,
  // which rounds to 74. The answer-count bonus stops growing at four answers.
  return {clamp_score(20 + 55 * (1 - f.thin / n) + 15 * f.follow_share + std::min(10.0, n * 2.5) -
                      5.0 * f.others.refusals.size()),
          note};
}

struct ReviewDimension {
  const char* title;
  Scored (*score)(const ReviewFacts&);
};

// The order here sets the order of scores, which review_improvements reads by
// kCommunicationDimension and kLogicDimension.
constexpr ReviewDimension kReviewDimensions[] = {
    {"专业能力", professional_dimension}, {"沟通表达", communication_dimension}, {"逻辑结构", logic_dimension},
    {"岗位匹配", fit_dimension},          {"应变能力", adaptability_dimension},
};
// Must match the positions of 沟通表达 and 逻辑结构 in kReviewDimensions.
constexpr std::size_t kCommunicationDimension = 1, kLogicDimension = 2;

std::vector<std::string> review_highlights(const ReviewFacts& f) {
  // May come back empty; there is no fallback highlight.
  std::vector<std::string> highlights;
  if (f.top && f.top->f.has_result && f.top->f.quantified > 0)
    highlights.push_back("用数据说明了成果：" + evidence(*f.top));
  else if (f.top && has_substance(f.top->text))
    highlights.push_back("讲得最充分的是" + evidence(*f.top));
  if (f.shown) highlights.push_back("结合了岗位要点" + join_list(f.covered_names, 4));
  if (f.probed && has_substance(f.probed->text))
    highlights.push_back("面对追问能补充细节：" + quoted(text::cut_at_clause(quotable_fact(f.probed->text), 24)));
  if (f.thin == 0) highlights.push_back("每个问题都给出了有内容的回答");
  if (!f.others.questions_back.empty())
    highlights.push_back("主动向面试官提问（" + quoted(text::cut_at_clause(f.others.questions_back.back(), 20)) +
                         "），体现了对岗位的兴趣");
  return highlights;
}

std::vector<std::string> review_improvements(const ReviewFacts& f, const std::vector<int>& scores,
                                             int duration_seconds) {
  std::vector<std::string> improvements;
  // A dimension under 70 triggers its advice. The last line adds a general tip only when nothing
  // else applied, so the list is never empty.
  if (scores[kCommunicationDimension] < 70 && f.weak)
    improvements.push_back("像" + quoted(text::cut_at_clause(f.weak->text, 16)) +
                           "这样的回答太短，每题讲 1–2 分钟，说清背景、做法和结果");
  if (scores[kLogicDimension] < 70)
    improvements.push_back("按 STAR 结构组织回答：先交代情境与任务，再讲行动和结果" +
                           (f.lacking.empty() ? std::string() : "（如" + f.lacking + "）"));
  if (!f.uncovered.empty())
    improvements.push_back("面试中尚未谈到的岗位要点：" + join_list(f.uncovered, 6) + "，建议准备相关的真实案例");
  if (f.quantified == 0) improvements.push_back("用真实数据说明成果，如效率提升比例或用户规模");
  if (!f.others.refusals.empty())
    improvements.push_back("有问题回答了" + quoted(text::cut_at_clause(f.others.refusals.front(), 12)) +
                           "：即使没有直接经验，也可以讲相近的经历或你会怎么做");
  // A duration of 0 or less counts as unknown and adds nothing.
  if (duration_seconds > 0 && duration_seconds < 300) improvements.push_back("本次面试时长较短，建议完整走完全部问题");
  if (improvements.empty()) improvements.push_back("保持当前状态，针对岗位继续准备 2–3 个高质量案例");
  return improvements;
}

std::string review_summary(const ReviewFacts& f, int score) {
  std::string counted = "本次面试共回答 " + std::to_string(f.answers.size()) + " 个问题";
  const auto& others = f.others;
  if (!others.refusals.empty() || !others.questions_back.empty()) {
    counted += "（另有";
    if (!others.refusals.empty()) counted += " " + std::to_string(others.refusals.size()) + " 个问题未作答";
    if (!others.refusals.empty() && !others.questions_back.empty()) counted += "、";
    if (!others.questions_back.empty())
      counted += " " + std::to_string(others.questions_back.size()) + " 次向面试官提问";
    counted += "）";
  }
  // f.n is non-zero here, since the summary is built only after answers were found.
  const auto avg_length = static_cast<std::size_t>(std::lround(f.total_length / f.n));
  return std::string(kOfflinePrefix) + counted + "，平均每题约 " + std::to_string(avg_length) + " 字，综合得分 " +
         std::to_string(score) + " 分。" +
         (score >= 75   ? "整体表现良好。"
          : score >= 55 ? "表现基本合格，结构和细节仍可加强。"
                        : "回答深度不足，建议多做针对性练习。");
}

}  // namespace

Json review_by_rules(const Json& job_in, const Json& transcript, int duration_seconds) {
  // Anything but an object is replaced by an empty object, so the readers find no points and no
  // keywords.
  const Json job = job_in.is_object() ? job_in : Json::object();
  ReviewFacts f;
  read_review_facts(f, job, transcript);
  // The facts are read before this check; the empty review reads the job and transcript again for
  // its uncovered points.
  if (f.answers.empty()) return empty_review(job, transcript);

  Json dims = Json::array();
  std::vector<int> scores;
  int sum = 0;
  for (const auto& d : kReviewDimensions) {
    const auto scored = d.score(f);
    dims.push_back(dimension(d.title, scored.score, scored.note));
    scores.push_back(scored.score);
    sum += scored.score;
  }
  // The mean of the five scores, rounded: 56+70+60+61+74 = 321, and 321 / 5 = 64.2, which becomes
  // 64.
  const int score = clamp_score(sum / 5.0);

  Json review = Json::object();
  review["dimensions"] = std::move(dims);
  review["summary"] = review_summary(f, score);
  review["highlights"] = to_json_list(review_highlights(f));
  review["improvements"] = to_json_list(review_improvements(f, scores, duration_seconds));
  review["uncovered_points"] = to_json_list(f.uncovered);
  review["answer_feedback"] = answer_feedback(f.answers, job);
  if (auto stronger = stronger_version(f.answers); !stronger.is_null()) review["stronger_answer"] = std::move(stronger);
  Json out = Json::object();
  out["score"] = score;
  out["review"] = std::move(review);
  return out;
}

}  // namespace lumora::ai::offline

namespace lumora::ai::offline {
namespace {

// An answer under 30 characters says too little to be judged; over 600 characters or three
// minutes loses the interviewer.
constexpr std::size_t kShortAnswerChars = 30;
constexpr std::size_t kLongAnswerChars = 600;
constexpr double kLongAnswerSeconds = 180;
// The interviewer's synthesized speech plays before each answer; its length is estimated at
// four characters a second so that listening is not counted as speaking.
constexpr double kInterviewerCharsPerSecond = 4.0;
// Comfortable interview speech in Mandarin lies around 180–260 characters a minute.
constexpr double kSlowRate = 130;
constexpr double kFastRate = 300;

// Full-width and ASCII marks both count, along with the dash, so mixed-width text breaks clauses
// alike.
bool is_clause_punct(char32_t c) {
  return c == U'，' || c == U'。' || c == U'？' || c == U'！' || c == U'、' || c == U'；' || c == U'：' || c == U'…' ||
         c == U',' || c == U'.' || c == U'?' || c == U'!' || c == U';' || c == U':' || c == U'—';
}

bool is_break(char32_t c) { return is_clause_punct(c) || text::is_space(c); }

bool starts_with(const std::u32string& s, std::size_t at, std::u32string_view word) {
  // compare clamps the length at the end of s, so a word that would run past the end just fails to
  // match.
  return s.compare(at, word.size(), word) == 0;
}

constexpr std::u32string_view kFillerWords[] = {U"嗯", U"啊", U"呃", U"那个", U"就是", U"然后"};

bool filler_at(const std::u32string& s, std::size_t at) {
  for (auto w : kFillerWords)
    if (starts_with(s, at, w)) return true;
  return false;
}

// Counts of 嗯, 啊, 呃, 那个, 就是, 然后 where they carry no meaning. 嗯 and 呃 always fill;
// 啊 only opening a clause (a closing 啊 is a normal particle: "是啊"); 那个 and 就是 when a pause
// or another filler follows instead of the word they would point at ("那个，我们…" but not
// "那个项目"), or when they repeat the filler just said; 然后 when a pause or filler follows, and
// beyond its second use in one answer, where it has stopped joining steps and only holds the turn.
std::map<std::u32string_view, int> count_fillers(const std::u32string& s) {
  std::map<std::u32string_view, int> counts;
  int then_used = 0;
  std::u32string_view last_filler;
  std::size_t last_filler_end = std::u32string::npos;
  // The same filler said again after nothing but a pause ("就是，就是要…") is a restart.
  const auto repeats = [&](std::u32string_view word, std::size_t at) {
    // last_filler_end starts at npos, which is greater than any position, so nothing counts as a
    // repeat before the first filler.
    if (word != last_filler || last_filler_end > at) return false;
    for (std::size_t k = last_filler_end; k < at; ++k)
      if (!is_break(s[k])) return false;
    return true;
  };
  for (std::size_t i = 0; i < s.size();) {
    // True at the start of the text or right after a mark or a space.
    const bool clause_start = i == 0 || is_break(s[i - 1]);
    std::u32string_view hit;
    for (auto w : kFillerWords)
      if (starts_with(s, i, w)) {
        hit = w;
        break;
      }
    if (hit.empty()) {
      ++i;
      continue;
    }
    const std::size_t after = i + hit.size();
    // The end of the text, a mark, or a filler starting right after. "那个，我们" has a pause; "那个项目"
    // does not.
    const bool pause_after = after >= s.size() || is_break(s[after]) || filler_at(s, after);
    bool filler = false;
    if (hit == U"嗯" || hit == U"呃")
      filler = true;
    else if (hit == U"啊")
      filler = clause_start;
    else if (hit == U"那个" || hit == U"就是")
      filler = pause_after || repeats(hit, i);
    else if (hit == U"然后")
      filler = ++then_used > 2 || pause_after;
    if (filler) {
      ++counts[hit];
      last_filler = hit;
      last_filler_end = after;
    }
    // Skips the whole matched word whether it filled or not, so its tail is never matched again.
    i = after;
  }
  return counts;
}

// Each CJK character, ASCII word and number counts as one spoken unit.
std::size_t spoken_chars(std::string_view content) {
  const auto m = text::measure(content);
  return m.cjk_chars + m.ascii_words + m.numbers;
}

// Units per minute: 200 units in 50 seconds give 240. A span of zero gives 0.
double rate(std::size_t chars, double seconds) { return seconds > 0 ? chars * 60.0 / seconds : 0; }

// Running counts over the answers of one transcript.
struct DeliveryTally {
  Json answers = Json::array();
  std::map<std::u32string_view, int> totals;
  std::size_t timed_chars = 0, shorts = 0, longs = 0;
  double timed_seconds = 0;
  // The largest elapsed counter seen so far; it never goes back.
  double previous_elapsed = 0;
  std::size_t interviewer_chars = 0;  // of the question just before the answer
  // index counts the measured answers and becomes 1-based as each one is measured.
  int index = 0, filler_total = 0, worst_filler_answer = 0, worst_filler_count = 0;
};

int count_answer_fillers(const std::string& content, DeliveryTally& t) {
  const auto fillers = count_fillers(text::decode(content));
  int answer_fillers = 0;
  for (const auto& [word, n] : fillers) {
    t.totals[word] += n;
    answer_fillers += n;
  }
  t.filler_total += answer_fillers;
  // The strict > keeps the earliest answer among those with the most fillers.
  if (answer_fillers > t.worst_filler_count) t.worst_filler_count = answer_fillers, t.worst_filler_answer = t.index;
  return answer_fillers;
}

// The counter runs from the start of the run; an answer took the time since the one before,
// less the interviewer's question being spoken, and never less than a third of that span.
double answer_seconds(const Json& entry, std::size_t chars, DeliveryTally& t) {
  double seconds = 0;
  const auto elapsed_it = entry.find("elapsed_seconds");
  if (elapsed_it != entry.end() && elapsed_it->is_number()) {
    const double elapsed = elapsed_it->get<double>();
    const double span = elapsed - t.previous_elapsed;
    t.previous_elapsed = std::max(t.previous_elapsed, elapsed);
    if (span > 0) {
      // Previous 40, elapsed 100 and an 80-character question give 60 − 20 = 40 seconds. With a
      // 200-character question, 60 − 50 = 10 is below the third, so the answer takes 20.
      seconds = std::max({span - t.interviewer_chars / kInterviewerCharsPerSecond, span / 3.0, 1.0});
      seconds = std::round(seconds);
      // Only timed answers add their units to the overall rate, so untimed ones do not pull it
      // down.
      t.timed_chars += chars;
      t.timed_seconds += seconds;
    }
  }
  return seconds;
}

void measure_answer(const Json& entry, const std::string& content, DeliveryTally& t) {
  ++t.index;
  const std::size_t chars = spoken_chars(content);
  const int answer_fillers = count_answer_fillers(content, t);
  const double seconds = answer_seconds(entry, chars, t);
  std::string length = "normal";
  // Short depends on the count of units alone; long comes from either too many units or too many
  // seconds.
  if (chars < kShortAnswerChars)
    length = "short", ++t.shorts;
  else if (chars > kLongAnswerChars || seconds > kLongAnswerSeconds)
    length = "long", ++t.longs;

  Json a = Json::object();
  a["index"] = t.index;
  a["characters"] = chars;
  a["seconds"] = static_cast<int>(seconds);
  a["chars_per_minute"] = static_cast<int>(std::lround(rate(chars, seconds)));
  a["fillers"] = answer_fillers;
  a["length"] = length;
  t.answers.push_back(std::move(a));
  // Cleared so that an answer with no interviewer turn before it does not subtract this question
  // again.
  t.interviewer_chars = 0;
}

void tally_turn(const Json& entry, DeliveryTally& t) {
  if (!entry.is_object()) return;
  const std::string content = text::trim(text_at(entry, "content"));
  // Any role other than "user" counts as the interviewer. Its length replaces the stored one, so
  // only the last such turn before an answer is subtracted.
  if (text_at(entry, "role") != "user") {
    t.interviewer_chars = spoken_chars(content);
    return;
  }
  // An empty user turn is skipped entirely and does not move the elapsed counter.
  if (content.empty()) return;
  if (classify_turn(content) != TurnKind::answer) {
    // "好的，谢谢。", a question back or a request to repeat is no answer to measure; its
    // time still passes before the next answer's.
    const auto at = entry.find("elapsed_seconds");
    if (at != entry.end() && at->is_number()) t.previous_elapsed = std::max(t.previous_elapsed, at->get<double>());
    t.interviewer_chars = 0;
    return;
  }
  measure_answer(entry, content, t);
}

std::string pace(double overall_rate) { return "语速约每分钟 " + std::to_string(std::lround(overall_rate)); }

std::vector<std::string> delivery_tips(const DeliveryTally& t,
                                       const std::vector<std::pair<std::u32string_view, int>>& ranked,
                                       double overall_rate) {
  std::vector<std::string> tips;
  // Pace advice is given only when some answer was timed; the rate thresholds are 130 and 300
  // units a minute.
  if (t.timed_seconds > 0 && overall_rate > kFastRate)
    tips.push_back(pace(overall_rate) + " 字，偏快；关键结论前停顿半秒，让面试官跟上重点");
  else if (t.timed_seconds > 0 && overall_rate < kSlowRate)
    tips.push_back(pace(overall_rate) + " 字，偏慢或停顿较多；先想好“结论—例子—结果”三步再开口");
  if (!ranked.empty() && t.filler_total >= 3) {
    const std::string top = text::encode(ranked.front().first);
    tips.push_back("口头语共 " + std::to_string(t.filler_total) + " 次，其中“" + top + "”最多；想词时用短暂停顿代替“" +
                   top + "”");
  }
  if (t.shorts > 0)
    tips.push_back(std::to_string(t.shorts) + " 个回答不足 " + std::to_string(kShortAnswerChars) +
                   " 字，至少补充一个具体做法和结果");
  if (t.longs > 0)
    tips.push_back(std::to_string(t.longs) + " 个回答过长，先用一句话给出结论，再展开一到两个要点，控制在两分钟内");
  // The fallbacks below apply only while fewer than two tips exist, and the final one adds a
  // single tip. The list therefore never comes back empty and is cut to three.
  if (tips.size() < 2 && t.worst_filler_count > 0 && t.filler_total < 3)
    tips.push_back("第 " + std::to_string(t.worst_filler_answer) + " 个回答出现口头语，说完一句再接下一句会更干净");
  if (tips.size() < 2 && t.timed_seconds > 0 && overall_rate >= kSlowRate && overall_rate <= kFastRate)
    tips.push_back(pace(overall_rate) + " 字，节奏合适；开头先用一句话亮出结论，面试官更容易抓住重点");
  if (tips.size() < 2) tips.push_back("练习时录下回答回听，保持每题一到两分钟的篇幅");
  if (tips.size() > 3) tips.resize(3);
  return tips;
}

}  // namespace

Json measure_delivery(const Json& transcript) {
  if (!transcript.is_array()) return nullptr;
  DeliveryTally t;
  for (const auto& entry : transcript) tally_turn(entry, t);
  // null when no turn was measured as an answer.
  if (t.index == 0) return nullptr;

  const double overall_rate = rate(t.timed_chars, t.timed_seconds);
  Json filler_list = Json::array();
  std::vector<std::pair<std::u32string_view, int>> ranked(t.totals.begin(), t.totals.end());
  // Sorted by count, highest first; the stable sort keeps the map's key order among equal counts.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [word, n] : ranked) filler_list.push_back(Json{{"word", text::encode(word)}, {"count", n}});
  const auto tips = delivery_tips(t, ranked, overall_rate);

  Json out = Json::object();
  out["chars_per_minute"] = static_cast<int>(std::lround(overall_rate));
  out["filler_count"] = t.filler_total;
  out["fillers"] = std::move(filler_list);
  out["short_answers"] = t.shorts;
  out["long_answers"] = t.longs;
  out["answers"] = std::move(t.answers);
  out["tips"] = to_json_list(tips);
  return out;
}

}  // namespace lumora::ai::offline
