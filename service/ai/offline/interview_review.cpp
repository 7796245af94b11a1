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

int clampScore(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 100); }

Json dimension(const char* title, int score, const std::string& analysis) {
  Json d = Json::object();
  d["title"] = title;
  d["score"] = score;
  d["analysis"] = analysis;
  return d;
}

double expressionScore(std::size_t length) {
  if (length < 30) return 30;
  if (length < 80) return 60;
  if (length < 300) return 85;
  if (length <= 600) return 92;
  return 72;
}

std::string quoted(const std::string& s) { return "“" + s + "”"; }

// ---- Reading: the real answers, each measured --------------------------------------------

struct Answer {
  int index;             // 1-based among the real answers
  std::string question;  // what it answers: the question part of the interviewer's turn
  std::string text;
  AnswerFeatures f;
  int score;
  bool followed_up;  // it answers a probe on the answer before it
  bool story;        // the question asks for an experience, not an introduction or a motive
  // The answer with the replies to the probes on it: a story is judged whole, so a probe's
  // reply is not faulted for lacking what the first answer said.
  std::string whole;
  AnswerFeatures wf;
  int whole_score = 0;
  bool thin = false;
};

// A question that quotes the candidate back or asks for the missing part is a probe.
bool isProbe(const std::string& question, const std::string& previous_answer) {
  if (text::containsAny(question, {"你提到“", "你说“", "具体是怎么做的", "本人具体负责", "结果怎么样", "具体的数据"}))
    return true;
  const auto fact = quotableFact(previous_answer);
  return !fact.empty() && text::contains(question, fact);
}

// The question an interviewer's turn asks, without the acknowledgement before it: from its first
// sentence that asks something, or its last sentence.
std::string questionPart(const std::string& turn) {
  const auto cps = text::decode(turn);
  std::size_t start = 0, first_ask = std::u32string::npos, last_start = 0;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    if (cps[i] == U'？' && first_ask == std::u32string::npos) first_ask = start;
    if (cps[i] == U'。' || cps[i] == U'？' || cps[i] == U'！') {
      if (i + 1 < cps.size()) last_start = i + 1;
      start = i + 1;
    }
  }
  const auto from = first_ask != std::u32string::npos ? first_ask : last_start;
  return text::trim(text::encode(std::u32string_view(cps).substr(from)));
}

std::vector<Answer> readAnswers(const Json& transcript, const Json& job, const std::vector<std::string>& keywords) {
  const auto job_view = readJob(job);
  std::vector<Answer> out;
  for (const auto& e : realAnswers(transcript)) {
    Answer a{e.index, questionPart(e.question), text::trim(e.reply), {}, 0, false, true, "", {}, 0, false};
    a.f = measureAnswer(a.text, keywords);
    a.score = answerScore(a.f, !keywords.empty());
    a.followed_up = !out.empty() && isProbe(a.question, out.back().text);
    const auto kind = askOf(a.question, job_view).kind;
    a.story = kind == AskKind::Story || kind == AskKind::Skill || kind == AskKind::ProjectFollowUps;
    if (a.followed_up) a.story = out.back().story;
    if (text::contains(a.question, "多介绍")) a.story = false;  // more of the introduction
    out.push_back(std::move(a));
  }
  // Each thread (an answer and the replies to its probes) is measured whole.
  for (std::size_t i = 0; i < out.size();) {
    std::size_t end = i + 1;
    while (end < out.size() && out[end].followed_up) ++end;
    std::string whole;
    for (std::size_t k = i; k < end; ++k) whole += out[k].text + "\n";
    const auto wf = measureAnswer(whole, keywords);
    const int ws = answerScore(wf, !keywords.empty());
    for (std::size_t k = i; k < end; ++k) {
      out[k].whole = whole;
      out[k].wf = wf;
      out[k].whole_score = ws;
      out[k].thin = k == i ? !hasSubstance(whole) || (wf.star_parts < 2 && wf.length < 60 && out[k].story)
                           : !hasSubstance(out[k].text);
    }
    i = end;
  }
  return out;
}

struct NonAnswers {
  std::vector<std::string> refusals, questions_back;
};

NonAnswers readNonAnswers(const Json& transcript) {
  NonAnswers n;
  for (const auto& e : exchangesOf(transcript)) {
    if (e.kind == TurnKind::Refusal) n.refusals.push_back(e.reply);
    if (e.kind == TurnKind::QuestionBack) n.questions_back.push_back(e.reply);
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
std::string clauseShowing(const JobPoint& p, const std::string& answer) {
  for (const auto& c : text::clauses(answer))
    if (answersCover(p, c)) return text::cutAtClause(c, 26);
  return text::cutAtClause(quotableFact(answer), 26);
}

std::vector<PointSeen> coverage(const Json& job, const std::vector<Answer>& answers) {
  std::vector<PointSeen> out;
  std::string so_far;
  const auto points = jobPoints(job);
  for (const auto& p : points) out.push_back({p.name, 0, ""});
  for (const auto& a : answers) {
    so_far += a.text + "\n";
    for (std::size_t i = 0; i < points.size(); ++i)
      if (out[i].answer == 0 && answersCover(points[i], so_far)) {
        out[i].answer = a.index;
        out[i].clause = clauseShowing(points[i], a.text);
      }
  }
  return out;
}

// ---- Per-answer feedback: one strength, one fix ------------------------------------------

std::string strengthOf(const AnswerFeatures& f, const std::string& text) {
  const auto fact = quotableFact(text, 24);
  if (f.has_result && f.quantified > 0 && !fact.empty()) return "用数据讲清了结果：" + quoted(fact);
  if (f.has_action && f.own_role) return "讲到了你本人的做法" + (fact.empty() ? std::string() : "：" + quoted(fact));
  if (!f.covered.empty())
    return "联系了岗位要求的" + joinList(f.covered, 3) + (fact.empty() ? std::string() : "：" + quoted(fact));
  if (f.star_parts >= 2) return "有背景也有做法，结构比较完整" + (fact.empty() ? std::string() : "：" + quoted(fact));
  if (hasSubstance(text)) return "正面回应了问题" + (fact.empty() ? std::string() : "：" + quoted(fact));
  return "态度直接，没有回避问题";
}

std::string fixOf(const AnswerFeatures& f, const std::string& text) {
  if (!hasSubstance(text))
    return "只说了" + quoted(text::cutAtClause(text::trim(text), 16)) + "，请讲一个具体的例子：背景、你的做法和结果";
  if (f.star_parts == 0) return "现在是观点，请配一次亲身经历：当时的情况、你的做法和结果";
  if (!f.has_action) return "补充你具体做了什么，按步骤讲";
  if (f.team_only) return "多讲你本人负责的部分，用“我”而不是“我们”";
  if (!f.has_result) return "补充最后的结果，以及它带来的变化";
  if (f.quantified == 0) return "给结果配上真实的数字，如提升比例、节省的时间";
  if (!f.has_situation && !f.has_task) return "开头用一句话交代背景和目标，让对方听懂为什么做";
  if (f.length > 600) return "压缩到两分钟内：先说结论，再展开一两个要点";
  return "结尾用一句话联系这个岗位，说明这段经验怎么用上";
}

Json answerFeedback(const std::vector<Answer>& answers, const Json& job) {
  Json out = Json::array();
  for (const auto& a : answers) {
    Json item = Json::object();
    item["index"] = a.index;
    item["question"] = text::cutAtClause(a.question, 40);
    item["quote"] = text::cutAtClause(a.text, 40);
    item["score"] = a.score;
    if (!a.story && !a.followed_up) {
      // An introduction, a motive, a salary answer: judged on the points such an answer needs.
      const Json analysis = analyzeAnswerByRules(Json{{"content", a.question}}, job, a.text);
      const auto strengths = textsOf(analysis.value("strengths", Json::array()));
      const auto suggestions = textsOf(analysis.value("suggestions", Json::array()));
      const auto fact = quotableFact(a.text, 24);
      item["strength"] = strengths.empty() ? strengthOf(a.f, a.text)
                                           : strengths.front() + (fact.empty() ? std::string() : "：" + quoted(fact));
      item["fix"] = suggestions.empty() ? fixOf(a.f, a.text) : suggestions.front();
    } else if (a.followed_up) {
      const auto fact = quotableFact(a.text, 24);
      item["strength"] =
          hasSubstance(a.text) && !fact.empty() ? "追问后补充了" + quoted(fact) : strengthOf(a.f, a.text);
      item["fix"] = hasSubstance(a.text) ? fixOf(a.wf, a.whole) : "追问时给出具体细节：" + fixOf(a.f, a.text);
    } else {
      item["strength"] = strengthOf(a.wf, a.whole);
      item["fix"] = fixOf(a.wf, a.whole);
    }
    out.push_back(std::move(item));
  }
  return out;
}

// The weakest story, with the replies to its probes, rewritten from the candidate's own clauses.
Json strongerVersion(const std::vector<Answer>& answers) {
  const Answer* weakest = nullptr;
  for (const auto& a : answers) {
    if (!a.story || a.followed_up) continue;
    if (!weakest || a.whole_score < weakest->whole_score) weakest = &a;
  }
  if (!weakest) return nullptr;
  Json out = Json::object();
  out["index"] = weakest->index;
  out["question"] = text::cutAtClause(weakest->question, 40);
  out["original"] = text::trim(weakest->whole);
  out["improved"] =
      "以下只用了你这次回答里的原话，括号处请用真实情况补充：\n" + starOutline(weakest->whole) + "\n" + kOfflineTag;
  return out;
}

// ---- Deciding: the five dimensions, each citing what was said ----------------------------

const Answer* best(const std::vector<Answer>& answers) {
  const Answer* b = nullptr;
  for (const auto& a : answers)
    if (!b || a.score > b->score) b = &a;
  return b;
}

const Answer* thinnest(const std::vector<Answer>& answers) {
  const Answer* t = nullptr;
  for (const auto& a : answers)
    if (a.thin && (!t || a.f.length < t->f.length)) t = &a;
  return t;
}

std::string evidence(const Answer& a) {
  const auto fact = quotableFact(a.text, 24);
  return "第 " + std::to_string(a.index) + " 个回答" + (fact.empty() ? std::string() : "中的" + quoted(fact));
}

}  // namespace

Json reviewByRules(const Json& job_in, const Json& transcript, int duration_seconds) {
  const Json job = job_in.is_object() ? job_in : Json::object();
  const auto keywords = jobKeywords(job);
  const auto answers = readAnswers(transcript, job, keywords);
  const auto others = readNonAnswers(transcript);

  Json review = Json::object();
  if (answers.empty()) {
    Json dims = Json::array();
    for (const char* t : {"专业能力", "沟通表达", "逻辑结构", "岗位匹配", "应变能力"})
      dims.push_back(dimension(t, 0, "本次面试没有作答记录"));
    review["dimensions"] = std::move(dims);
    review["summary"] =
        std::string(kOfflinePrefix) + "本次面试没有有效的作答记录，无法评估。建议完整回答几道题后再结束面试。";
    review["highlights"] = Json::array();
    review["improvements"] = toJsonList({"至少完成自我介绍和一道项目经历题，再结束面试以获得有效复盘"});
    review["uncovered_points"] = toJsonList(uncoveredPoints(job, transcript));
    review["answer_feedback"] = Json::array();
    Json out = Json::object();
    out["score"] = 0;
    out["review"] = std::move(review);
    return out;
  }

  const double n = static_cast<double>(answers.size());
  // Expression and structure are judged per thread (an answer with the replies to its probes),
  // structure only on stories: an introduction has no STAR parts to miss.
  double expression = 0, structure = 0;
  std::size_t total_length = 0, thin = 0, keyword_answers = 0, quantified = 0, complete = 0, threads = 0, stories = 0;
  for (const auto& a : answers) {
    total_length += a.f.length;
    thin += a.thin;
    keyword_answers += !a.f.covered.empty();
    quantified += a.f.quantified > 0;
    if (a.followed_up) continue;
    ++threads;
    expression += expressionScore(a.wf.length);
    if (!a.story) continue;
    ++stories;
    structure += std::min(100.0, 20.0 + a.wf.star_parts * 17.0 + (a.wf.enumerated ? 12.0 : 0.0));
    complete += a.wf.has_action && a.wf.has_result;
  }
  const auto points = coverage(job, answers);
  std::vector<std::string> covered_names, uncovered;
  const PointSeen* shown = nullptr;
  for (const auto& p : points) {
    if (p.answer == 0) {
      uncovered.push_back(p.name);
      continue;
    }
    covered_names.push_back(p.name);
    if (!shown && !p.clause.empty()) shown = &p;
  }
  const double point_share = points.empty() ? -1 : static_cast<double>(covered_names.size()) / points.size();
  const auto follow_ups = std::count_if(answers.begin(), answers.end(), [](const Answer& a) { return a.followed_up; });
  const auto follow_ups_rich = std::count_if(answers.begin(), answers.end(),
                                             [](const Answer& a) { return a.followed_up && hasSubstance(a.text); });

  const int professional = point_share < 0 ? clampScore(40 + 50 * quantified / n) : clampScore(30 + 70 * point_share);
  const int communication = clampScore(expression / std::max<std::size_t>(threads, 1));
  const int logic = stories == 0 ? 60 : clampScore(structure / stories);
  const int fit = clampScore(35 + 65 * (keywords.empty() ? quantified / n : keyword_answers / n));
  const double follow_share = follow_ups > 0 ? static_cast<double>(follow_ups_rich) / follow_ups : 1.0 - thin / n;
  const int adaptability =
      clampScore(20 + 55 * (1 - thin / n) + 15 * follow_share + std::min(10.0, n * 2.5) - 5.0 * others.refusals.size());
  const int score = clampScore((professional + communication + logic + fit + adaptability) / 5.0);
  const auto avg_length = static_cast<std::size_t>(std::lround(total_length / n));
  const Answer* top = best(answers);
  const Answer* weak = thinnest(answers);

  // Each comment names what was said, not only how much.
  std::string prof_note;
  if (point_share < 0)
    prof_note = "岗位未列出可识别的技能和职责，按回答中的做法和成果评估";
  else if (shown)
    prof_note = "谈到了" + joinList(covered_names, 4) + "，如第 " + std::to_string(shown->answer) + " 个回答中的" +
                quoted(shown->clause);
  else if (top && !quotableFact(top->text).empty())
    prof_note = "回答还没有谈到岗位的技能和职责，如" + evidence(*top) + "可以联系" + joinList(keywords, 3) + "来讲";
  else
    prof_note = "回答还没有谈到岗位的技能和职责";
  if (!uncovered.empty() && point_share >= 0) prof_note += "；尚未谈到：" + joinList(uncovered, 3);
  std::string comm_note = "平均每个回答约 " + std::to_string(avg_length) + " 字";
  if (top && hasSubstance(top->text)) comm_note += "；表达最完整的是" + evidence(*top);
  if (weak) comm_note += "；" + quoted(text::cutAtClause(weak->text, 16)) + "过于简短";
  std::string logic_note;
  const Answer* structured = nullptr;
  for (const auto& a : answers)
    if (a.story && !a.followed_up && a.wf.has_action && a.wf.has_result &&
        (!structured || a.wf.star_parts > structured->wf.star_parts))
      structured = &a;
  if (structured)
    logic_note = evidence(*structured) + "讲清了做法和结果";
  else if (stories == 0)
    logic_note = "本次没有讲述具体经历的回答，无法判断叙事结构";
  else
    logic_note = "回答多停留在观点，缺少“做法—结果”的完整过程";
  std::string lacking;  // one story that stops short, named by its own words
  if (complete < stories) {
    for (const auto& a : answers)
      if (a.story && !a.followed_up && !(a.wf.has_action && a.wf.has_result) && hasSubstance(a.text)) {
        lacking = quoted(text::cutAtClause(a.text, 16)) + "缺少" + (a.wf.has_action ? "结果" : "具体做法");
        logic_note += "；" + lacking;
        break;
      }
  }
  std::string fit_note =
      std::to_string(keyword_answers) + "/" + std::to_string(answers.size()) + " 个回答联系了岗位要求";
  if (keyword_answers == 0 && top && !quotableFact(top->text).empty() && !keywords.empty())
    fit_note += "；" + evidence(*top) + "可以点明与" + joinList(keywords, 2) + "的关系";
  for (const auto& a : answers)
    if (!a.f.covered.empty()) {
      fit_note += "，如第 " + std::to_string(a.index) + " 个回答中的" +
                  quoted(clauseShowing({a.f.covered.front(), false}, a.text));
      break;
    }
  std::string adapt_note;
  const Answer* probed = nullptr;
  for (const auto& a : answers)
    if (a.followed_up) {
      probed = &a;
      if (!hasSubstance(a.text)) break;  // the weak reply to a probe is the one worth naming
    }
  if (probed && hasSubstance(probed->text))
    adapt_note = "追问后补充了" + quoted(text::cutAtClause(quotableFact(probed->text), 24));
  else if (probed)
    adapt_note = "追问时只回答了" + quoted(text::cutAtClause(probed->text, 16)) + "，没有给出细节";
  else {
    adapt_note = std::to_string(thin) + "/" + std::to_string(answers.size()) + " 个回答过于简短或缺少展开";
    if (weak) adapt_note += "，如" + quoted(text::cutAtClause(weak->text, 16));
  }
  if (!others.refusals.empty()) adapt_note += "；有 " + std::to_string(others.refusals.size()) + " 个问题没有作答";

  Json dims = Json::array();
  dims.push_back(dimension("专业能力", professional, prof_note));
  dims.push_back(dimension("沟通表达", communication, comm_note));
  dims.push_back(dimension("逻辑结构", logic, logic_note));
  dims.push_back(dimension("岗位匹配", fit, fit_note));
  dims.push_back(dimension("应变能力", adaptability, adapt_note));

  std::vector<std::string> highlights, improvements;
  if (top && top->f.has_result && top->f.quantified > 0)
    highlights.push_back("用数据说明了成果：" + evidence(*top));
  else if (top && hasSubstance(top->text))
    highlights.push_back("讲得最充分的是" + evidence(*top));
  if (shown) highlights.push_back("结合了岗位要点" + joinList(covered_names, 4));
  if (probed && hasSubstance(probed->text))
    highlights.push_back("面对追问能补充细节：" + quoted(text::cutAtClause(quotableFact(probed->text), 24)));
  if (thin == 0) highlights.push_back("每个问题都给出了有内容的回答");
  if (!others.questions_back.empty())
    highlights.push_back("主动向面试官提问（" + quoted(text::cutAtClause(others.questions_back.back(), 20)) +
                         "），体现了对岗位的兴趣");

  if (communication < 70 && weak)
    improvements.push_back("像" + quoted(text::cutAtClause(weak->text, 16)) +
                           "这样的回答太短，每题讲 1–2 分钟，说清背景、做法和结果");
  if (logic < 70)
    improvements.push_back("按 STAR 结构组织回答：先交代情境与任务，再讲行动和结果" +
                           (lacking.empty() ? std::string() : "（如" + lacking + "）"));
  if (!uncovered.empty())
    improvements.push_back("面试中尚未谈到的岗位要点：" + joinList(uncovered, 6) + "，建议准备相关的真实案例");
  if (quantified == 0) improvements.push_back("用真实数据说明成果，如效率提升比例或用户规模");
  if (!others.refusals.empty())
    improvements.push_back("有问题回答了" + quoted(text::cutAtClause(others.refusals.front(), 12)) +
                           "：即使没有直接经验，也可以讲相近的经历或你会怎么做");
  if (duration_seconds > 0 && duration_seconds < 300) improvements.push_back("本次面试时长较短，建议完整走完全部问题");
  if (improvements.empty()) improvements.push_back("保持当前状态，针对岗位继续准备 2–3 个高质量案例");

  std::string counted = "本次面试共回答 " + std::to_string(answers.size()) + " 个问题";
  if (!others.refusals.empty() || !others.questions_back.empty()) {
    counted += "（另有";
    if (!others.refusals.empty()) counted += " " + std::to_string(others.refusals.size()) + " 个问题未作答";
    if (!others.refusals.empty() && !others.questions_back.empty()) counted += "、";
    if (!others.questions_back.empty())
      counted += " " + std::to_string(others.questions_back.size()) + " 次向面试官提问";
    counted += "）";
  }
  review["dimensions"] = std::move(dims);
  review["summary"] = std::string(kOfflinePrefix) + counted + "，平均每题约 " + std::to_string(avg_length) +
                      " 字，综合得分 " + std::to_string(score) + " 分。" +
                      (score >= 75   ? "整体表现良好。"
                       : score >= 55 ? "表现基本合格，结构和细节仍可加强。"
                                     : "回答深度不足，建议多做针对性练习。");
  review["highlights"] = toJsonList(highlights);
  review["improvements"] = toJsonList(improvements);
  review["uncovered_points"] = toJsonList(uncovered);
  review["answer_feedback"] = answerFeedback(answers, job);
  if (auto stronger = strongerVersion(answers); !stronger.is_null()) review["stronger_answer"] = std::move(stronger);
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

bool isClausePunct(char32_t c) {
  return c == U'，' || c == U'。' || c == U'？' || c == U'！' || c == U'、' || c == U'；' || c == U'：' || c == U'…' ||
         c == U',' || c == U'.' || c == U'?' || c == U'!' || c == U';' || c == U':' || c == U'—';
}

bool isBreak(char32_t c) { return isClausePunct(c) || text::isSpace(c); }

bool startsWith(const std::u32string& s, std::size_t at, std::u32string_view word) {
  return s.compare(at, word.size(), word) == 0;
}

constexpr std::u32string_view kFillerWords[] = {U"嗯", U"啊", U"呃", U"那个", U"就是", U"然后"};

bool fillerAt(const std::u32string& s, std::size_t at) {
  for (auto w : kFillerWords)
    if (startsWith(s, at, w)) return true;
  return false;
}

// Counts of 嗯, 啊, 呃, 那个, 就是, 然后 where they carry no meaning. 嗯 and 呃 always fill;
// 啊 only opening a clause (a closing 啊 is a normal particle: "是啊"); 那个 and 就是 when a pause
// or another filler follows instead of the word they would point at ("那个，我们…" but not
// "那个项目"), or when they repeat the filler just said; 然后 when a pause or filler follows, and
// beyond its second use in one answer, where it has stopped joining steps and only holds the turn.
std::map<std::u32string_view, int> countFillers(const std::u32string& s) {
  std::map<std::u32string_view, int> counts;
  int then_used = 0;
  std::u32string_view last_filler;
  std::size_t last_filler_end = std::u32string::npos;
  // The same filler said again after nothing but a pause ("就是，就是要…") is a restart.
  const auto repeats = [&](std::u32string_view word, std::size_t at) {
    if (word != last_filler || last_filler_end > at) return false;
    for (std::size_t k = last_filler_end; k < at; ++k)
      if (!isBreak(s[k])) return false;
    return true;
  };
  for (std::size_t i = 0; i < s.size();) {
    const bool clause_start = i == 0 || isBreak(s[i - 1]);
    std::u32string_view hit;
    for (auto w : kFillerWords)
      if (startsWith(s, i, w)) {
        hit = w;
        break;
      }
    if (hit.empty()) {
      ++i;
      continue;
    }
    const std::size_t after = i + hit.size();
    const bool pause_after = after >= s.size() || isBreak(s[after]) || fillerAt(s, after);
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
    i = after;
  }
  return counts;
}

std::size_t spokenChars(std::string_view content) {
  const auto m = text::measure(content);
  return m.cjk_chars + m.ascii_words + m.numbers;
}

double rate(std::size_t chars, double seconds) { return seconds > 0 ? chars * 60.0 / seconds : 0; }

}  // namespace

Json measureDelivery(const Json& transcript) {
  if (!transcript.is_array()) return nullptr;
  Json answers = Json::array();
  std::map<std::u32string_view, int> totals;
  std::size_t timed_chars = 0, shorts = 0, longs = 0;
  double timed_seconds = 0;
  double previous_elapsed = 0;
  std::size_t interviewer_chars = 0;  // of the question just before the answer
  int index = 0, filler_total = 0, worst_filler_answer = 0, worst_filler_count = 0;
  for (const auto& entry : transcript) {
    if (!entry.is_object()) continue;
    const std::string content = text::trim(textAt(entry, "content"));
    if (textAt(entry, "role") != "user") {
      interviewer_chars = spokenChars(content);
      continue;
    }
    if (content.empty()) continue;
    if (classifyTurn(content) != TurnKind::Answer) {
      // "好的，谢谢。", a question back or a request to repeat is no answer to measure; its
      // time still passes before the next answer's.
      const auto at = entry.find("elapsed_seconds");
      if (at != entry.end() && at->is_number()) previous_elapsed = std::max(previous_elapsed, at->get<double>());
      interviewer_chars = 0;
      continue;
    }
    ++index;
    const std::size_t chars = spokenChars(content);
    const auto fillers = countFillers(text::decode(content));
    int answer_fillers = 0;
    for (const auto& [word, n] : fillers) {
      totals[word] += n;
      answer_fillers += n;
    }
    filler_total += answer_fillers;
    if (answer_fillers > worst_filler_count) worst_filler_count = answer_fillers, worst_filler_answer = index;

    // The counter runs from the start of the run; an answer took the time since the one before,
    // less the interviewer's question being spoken, and never less than a third of that span.
    double seconds = 0;
    const auto elapsed_it = entry.find("elapsed_seconds");
    if (elapsed_it != entry.end() && elapsed_it->is_number()) {
      const double elapsed = elapsed_it->get<double>();
      const double span = elapsed - previous_elapsed;
      previous_elapsed = std::max(previous_elapsed, elapsed);
      if (span > 0) {
        seconds = std::max({span - interviewer_chars / kInterviewerCharsPerSecond, span / 3.0, 1.0});
        seconds = std::round(seconds);
        timed_chars += chars;
        timed_seconds += seconds;
      }
    }
    std::string length = "normal";
    if (chars < kShortAnswerChars)
      length = "short", ++shorts;
    else if (chars > kLongAnswerChars || seconds > kLongAnswerSeconds)
      length = "long", ++longs;

    Json a = Json::object();
    a["index"] = index;
    a["characters"] = chars;
    a["seconds"] = static_cast<int>(seconds);
    a["chars_per_minute"] = static_cast<int>(std::lround(rate(chars, seconds)));
    a["fillers"] = answer_fillers;
    a["length"] = length;
    answers.push_back(std::move(a));
    interviewer_chars = 0;
  }
  if (index == 0) return nullptr;

  const double overall_rate = rate(timed_chars, timed_seconds);
  Json filler_list = Json::array();
  std::vector<std::pair<std::u32string_view, int>> ranked(totals.begin(), totals.end());
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [word, n] : ranked) filler_list.push_back(Json{{"word", text::encode(word)}, {"count", n}});

  std::vector<std::string> tips;
  if (timed_seconds > 0 && overall_rate > kFastRate)
    tips.push_back("语速约每分钟 " + std::to_string(std::lround(overall_rate)) +
                   " 字，偏快；关键结论前停顿半秒，让面试官跟上重点");
  else if (timed_seconds > 0 && overall_rate < kSlowRate)
    tips.push_back("语速约每分钟 " + std::to_string(std::lround(overall_rate)) +
                   " 字，偏慢或停顿较多；先想好“结论—例子—结果”三步再开口");
  if (!ranked.empty() && filler_total >= 3) {
    const std::string top = text::encode(ranked.front().first);
    tips.push_back("口头语共 " + std::to_string(filler_total) + " 次，其中“" + top + "”最多；想词时用短暂停顿代替“" +
                   top + "”");
  }
  if (shorts > 0)
    tips.push_back(std::to_string(shorts) + " 个回答不足 " + std::to_string(kShortAnswerChars) +
                   " 字，至少补充一个具体做法和结果");
  if (longs > 0)
    tips.push_back(std::to_string(longs) + " 个回答过长，先用一句话给出结论，再展开一到两个要点，控制在两分钟内");
  if (tips.size() < 2 && worst_filler_count > 0 && filler_total < 3)
    tips.push_back("第 " + std::to_string(worst_filler_answer) + " 个回答出现口头语，说完一句再接下一句会更干净");
  if (tips.size() < 2 && timed_seconds > 0 && overall_rate >= kSlowRate && overall_rate <= kFastRate)
    tips.push_back("语速约每分钟 " + std::to_string(std::lround(overall_rate)) +
                   " 字，节奏合适；开头先用一句话亮出结论，面试官更容易抓住重点");
  if (tips.size() < 2) tips.push_back("练习时录下回答回听，保持每题一到两分钟的篇幅");
  if (tips.size() > 3) tips.resize(3);

  Json out = Json::object();
  out["chars_per_minute"] = static_cast<int>(std::lround(overall_rate));
  out["filler_count"] = filler_total;
  out["fillers"] = std::move(filler_list);
  out["short_answers"] = shorts;
  out["long_answers"] = longs;
  out["answers"] = std::move(answers);
  out["tips"] = toJsonList(tips);
  return out;
}

}  // namespace lumora::ai::offline
