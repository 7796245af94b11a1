// Does the offline interviewer and coach listen? Runs the scripted interviews of
// scripted_interviews.json (ten roles, two candidates each; every candidate turn tagged by hand:
// A answer with substance, T thin answer, Q question back, R request to repeat, X refusal,
// C closing talk) through the offline interviewer and its review, then the practice side (question
// batches, answer analysis, model answers, chat follow-ups) on the same jobs and resumes, and
// prints figures with the worst cases.
//
//   lumora_bench_offline_coach [--show NAME|all] [--set FILE]
//
// Targets: every reply to a substantive answer refers to it, no repeated question or topic, no
// non-answer counted as an answer, no quote cut mid-word, every review comment quotes the
// candidate, no repeated template in a question batch, STAR counts that agree with the rewrite.
#include "ai/offline/answer_analysis.hpp"
#include "ai/offline/candidate_turns.hpp"
#include "ai/offline/interview_review.hpp"
#include "ai/offline/interviewer_script.hpp"
#include "ai/offline/model_answer.hpp"
#include "ai/offline/question_templates.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/offline/smart_answer.hpp"
#include "ai/text/utf8.hpp"
#include "bench_result.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using lumora::ai::Json;
namespace offline = lumora::ai::offline;
namespace text = lumora::ai::text;

namespace {

bool has(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// How many of the printed checks meet their target, for the summary line.
struct Checks {
  // Global tally shared by every Tally::print and Count::print. met equals total only when all
  // printed checks reach their targets.
  int met = 0, total = 0;
  void count(bool ok) {
    ++total;
    if (ok) ++met;
  }
} checks;

// A rate check. hits counts cases that pass, and misses keeps a label for every failing case, of
// which print shows the first four.
struct Tally {
  int hits = 0, total = 0;
  std::vector<std::string> misses;
  void add(bool hit, const std::string& miss) {
    ++total;
    if (hit)
      ++hits;
    else
      misses.push_back(miss);
  }
  // With want_all true, the target is every case hitting. With want_all false, the target is the
  // opposite, that not all cases hit.
  void print(const char* name, bool want_all = true) const {
    std::printf("  %-58s %4d / %-4d %s\n", name, hits, total,
                total == 0                    ? ""
                : (hits == total) == want_all ? "ok"
                                              : "MISSES TARGET");
    // A tally with no cases prints a blank status and is left out of the global count.
    if (total != 0) checks.count((hits == total) == want_all);
    for (std::size_t i = 0; i < misses.size() && i < 4; ++i) std::printf("      - %s\n", misses[i].c_str());
  }
};

// A must-be-zero check. Every added case is a failure, so n == 0 is the target.
struct Count {
  int n = 0;
  std::vector<std::string> cases;
  void add(const std::string& c) {
    ++n;
    cases.push_back(c);
  }
  void print(const char* name) const {
    std::printf("  %-58s %4d        %s\n", name, n, n == 0 ? "ok" : "MISSES TARGET");
    checks.count(n == 0);
    for (std::size_t i = 0; i < cases.size() && i < 4; ++i) std::printf("      - %s\n", cases[i].c_str());
  }
};

// Whether `reply` repeats at least `len` consecutive letters of `said` that the interviewer's
// own earlier words (`known`) do not contain.
bool quotes(const std::string& reply, const std::string& said, const std::string& known, std::size_t len = 5) {
  // Works on code points, so len counts characters, not bytes. Every window must consist only of
  // CJK or ASCII letters and digits, so windows spanning punctuation or spaces are skipped. A said
  // shorter than len yields no windows and returns false.
  const auto cps = text::decode(said);
  for (std::size_t i = 0; i + len <= cps.size(); ++i) {
    bool letters = true;
    for (std::size_t k = i; k < i + len; ++k) letters &= text::isCjk(cps[k]) || text::isAsciiAlnum(cps[k]);
    if (!letters) continue;
    // The window is re-encoded to UTF-8 so it can be searched for in the reply's bytes. It only
    // counts if the interviewer had not already said it, which keeps echoes of the interviewer's
    // own wording from passing.
    const auto piece = text::encode(std::u32string_view(cps).substr(i, len));
    if (has(reply, piece) && !has(known, piece)) return true;
  }
  return false;
}

// Pairs each opening mark with the next closing mark after it and returns the text between. For
// example, 问“A”和“B” gives A and B. Scanning stops at the first opening mark with no closing mark
// after it.
std::vector<std::string> quoted_parts(const std::string& s, const char* open = "“", const char* close = "”") {
  std::vector<std::string> out;
  for (std::size_t at = s.find(open); at != std::string::npos; at = s.find(open, at + 1)) {
    const auto start = at + std::string(open).size();
    const auto end = s.find(close, start);
    if (end == std::string::npos) break;
    out.push_back(s.substr(start, end - start));
  }
  return out;
}

bool is_clause_mark(char32_t c) {
  // Both full-width and ASCII punctuation count, as do brackets and a newline.
  static const std::u32string kMarks = U"，。；、！？：,.;!?（(）)\n";
  return kMarks.find(c) != std::u32string::npos;
}

// A quote taken from `source` is cut mid-word when the source goes on past it without a clause mark.
bool cut_mid_word(const std::string& quote, const std::string& source) {
  auto q = quote;
  // A trailing ellipsis (three UTF-8 bytes) marks the quote as cut, whatever the source holds.
  if (q.size() > 3 && q.compare(q.size() - 3, 3, "…") == 0) return true;
  const auto at = source.find(q);
  // A quote not found verbatim in this source is not judged against it.
  if (at == std::string::npos) return false;
  const auto after = text::decode(source.substr(at + q.size()));
  // The quote ends cleanly if the source ends right after it, or goes on with a clause mark or a
  // space. With source 精通Redis，熟悉Kafka, the quote 精通Red is followed by "i" and is cut. The quote
  // 精通Redis is followed by "，" and is clean.
  return !after.empty() && !is_clause_mark(after.front()) && !text::isSpace(after.front());
}

// Missing keys read as empty arrays, so a job without these fields yields no lines.
std::vector<std::string> job_lines(const Json& job) {
  std::vector<std::string> lines;
  for (const char* key : {"responsibilities", "requirements"})
    for (const auto& l : lumora::ai::textsOf(job.value(key, Json::array()))) lines.push_back(l);
  return lines;
}

// Each quote counts at most once, at the first source that shows it cut. One case label per cut
// quote is appended to cases.
int cut_quotes(const std::string& turn, const std::vector<std::string>& sources, std::vector<std::string>& cases) {
  int n = 0;
  for (const auto& q : quoted_parts(turn))
    for (const auto& src : sources)
      if (cut_mid_word(q, src)) {
        ++n;
        cases.push_back("“" + q + "” from " + text::truncateChars(src, 40));
        break;
      }
  return n;
}

// The question sentences of an interviewer turn.
std::vector<std::string> question_sentences(const std::string& turn) {
  // A sentence ends at ？, 。 or !, and only those ending in ？ are kept, trimmed. In 好的。你做过什么？, only
  // 你做过什么？ is kept. Text after the last mark is dropped.
  std::vector<std::string> out;
  std::u32string current;
  for (char32_t c : text::decode(turn)) {
    current += c;
    if (c == U'？' || c == U'。' || c == U'！') {
      const auto s = text::trim(text::encode(current));
      if (c == U'？' && !s.empty()) out.push_back(s);
      current.clear();
    }
  }
  return out;
}

// Tally fields aim at every case passing; Count fields aim at zero cases.
struct Totals {
  Tally refers, repeats_ok, questions_back_ok, closing_ok, refusals_ok;
  Count repeated_questions, repeated_topics, miscounted, cut, false_open;
  Tally review_quotes, feedback_quotes;
  int interviews = 0, turns = 0;
};

// What one scripted interview has said so far, as its checks need it.
struct Conversation {
  std::string name;
  Json job;
  std::string job_text;
  std::vector<std::string> sources;  // the JD lines a quote may come from
  // interviewer_said accumulates every interviewer turn so far, and previous is the latest one.
  // answers_so_far joins only the A and T turns, one per line.
  std::string interviewer_said, previous, answers_so_far, last_kind;
  // Question sentences the interviewer has asked, starting with the opening turn's.
  std::set<std::string> asked;
  int tagged_answers = 0;
};

// The checks on one interviewer reply to a candidate turn tagged `kind`.
void check_reply(Conversation& c, const std::string& kind, const std::string& said, const std::string& reply,
                 Totals& t) {
  // The checks read the conversation as it stood before this reply, and only afterwards fold the
  // reply in. That covers the per-kind targets, repeated questions, the repeated-skill check,
  // which flags a reply that introduces a job skill in one of three phrasings after the answers so
  // far already contain that skill, and the cut quotes.
  const auto& name = c.name;
  const auto& previous = c.previous;
  const auto& last_kind = c.last_kind;
  const Json& job = c.job;
  auto& asked = c.asked;
  auto& answers_so_far = c.answers_so_far;
  auto& tagged_answers = c.tagged_answers;
  // A case label made from the interview name, the start of the candidate turn and the start of
  // the reply.
  const auto where = name + " / " + text::truncateChars(said, 16) + " → " + text::truncateChars(reply, 40);
  // Either phrase marks the interview as ended. That is an accepted response to a question back,
  // closing talk or a refusal.
  const bool over = has(reply, "感谢你的时间") || has(reply, "已经全部结束");
  // The quoted piece must come from the candidate. Pieces found in the interviewer's earlier turns
  // or anywhere in the job JSON do not count.
  if (kind == "A") t.refers.add(quotes(reply, said, c.interviewer_said + c.job_text), where);
  if (kind == "R") {
    const auto ss = text::sentences(previous);
    // A repeat request passes when the reply contains the last sentence of the previous
    // interviewer turn verbatim.
    t.repeats_ok.add(!ss.empty() && has(reply, ss.back()), where);
  }
  if (kind == "Q")
    t.questions_back_ok.add(over || has(reply, "留到最后") || has(reply, "谢谢你的提问") || has(reply, "还有几个问题"),
                            where);
  if (kind == "C")
    t.closing_ok.add(over || has(reply, "还没有回答") || has(reply, "有什么想问") || last_kind == "C", where);
  if (kind == "X") t.refusals_ok.add(has(reply, "没关系") || over, where);
  // The comma operator runs both updates. Because the current answer joins answers_so_far here,
  // the later skill check already sees it.
  if (kind == "A" || kind == "T") ++tagged_answers, answers_so_far += said + "\n";

  // A question asked again, other than on request or after a question back or closing talk.
  if (kind != "R" && kind != "Q" && kind != "C" && kind != "")
    for (const auto& q : question_sentences(reply))
      if (asked.count(q) && !has(reply, "再说一遍")) t.repeated_questions.add(name + " / " + q);
  // Questions are recorded after the repeat check, so a reply is never matched against its own
  // questions. Replies to R, Q and C turns are recorded too.
  for (const auto& q : question_sentences(reply)) asked.insert(q);
  // A question about a job skill the answers have already named.
  for (const auto& skill : lumora::ai::textsOf(job.value("skills", Json::array())))
    if (has(reply, "这个岗位要求" + skill) || has(reply, "我们聊聊" + skill) || has(reply, skill + "是这个岗位的重点"))
      if (text::containsKeyword(answers_so_far, skill))
        t.repeated_topics.add(name + " / " + skill + " → " + text::truncateChars(reply, 40));
  std::vector<std::string> cases;
  // Quotes are checked against the JD lines and then against the candidate's own turn. Each check
  // adds at most one case per reply.
  if (cut_quotes(reply, c.sources, cases) > 0) t.cut.add(name + ": " + cases.front());
  cases.clear();
  if (cut_quotes(reply, {said}, cases) > 0) t.cut.add(name + ": " + cases.front());
  // Updated last, so the next reply's checks see this reply as earlier speech.
  c.interviewer_said += reply;
  c.previous = reply;
  c.last_kind = kind;
}

// The checks on the review of a finished interview.
void check_review(const Conversation& c, const Json& transcript, int elapsed, Totals& t, bool show) {
  const auto& name = c.name;
  const auto& answers_so_far = c.answers_so_far;
  const Json& job = c.job;
  // The review is produced from the full transcript, including the final interviewer turn, and the
  // final elapsed time.
  const Json review = offline::reviewByRules(job, transcript, elapsed)["review"];
  // Every answer_feedback entry counts as a counted answer. The count must equal the number of A
  // and T turns.
  const auto counted = review.value("answer_feedback", Json::array()).size();
  if (counted != static_cast<std::size_t>(c.tagged_answers))
    t.miscounted.add(name + ": " + std::to_string(counted) + " counted, " + std::to_string(c.tagged_answers) + " real");
  // A comment quotes the candidate when one of its “…” is the candidate's own words.
  for (const auto& d : review["dimensions"]) {
    const auto note = d["analysis"].get<std::string>();
    bool quoted = false;
    // A quote must be at least four characters and appear verbatim in the A and T turns.
    for (const auto& q : quoted_parts(note)) quoted |= text::charCount(q) >= 4 && has(answers_so_far, q);
    t.review_quotes.add(quoted, name + " / " + d["title"].get<std::string>() + "：" + note);
  }
  for (const auto& f : review.value("answer_feedback", Json::array())) {
    // Strength, fix and quote are joined into one string. It passes if it repeats four consecutive
    // candidate letters that do not appear in the job JSON.
    const auto s = f["strength"].get<std::string>() + f["fix"].get<std::string>() + f["quote"].get<std::string>();
    t.feedback_quotes.add(quotes(s, answers_so_far, c.job_text, 4),
                          name + " #" + std::to_string(f["index"].get<int>()));
  }
  // A point listed as not spoken to although an answer names it.
  for (const auto& p : review.value("uncovered_points", Json::array()))
    if (text::containsKeyword(answers_so_far, p.get<std::string>()))
      t.false_open.add(name + ": " + p.get<std::string>());
  // The score comes from a second reviewByRules call on the same input.
  if (show) {
    std::printf("--- 复盘 %d 分\n%s\n", offline::reviewByRules(job, transcript, elapsed)["score"].get<int>(),
                review.dump(1).c_str());
  }
}

// Asks the opening turn at 0 s and adds 100 s per candidate turn against a 20-minute plan. A
// 12-turn script therefore ends at 1200 s, which the review receives. Each candidate turn is
// appended before asking, and each interviewer turn after, so the transcript alternates.
void run_interview(const Json& script, const Json& jobs, const Json& resumes, Totals& t, bool show) {
  Conversation c;
  c.name = script["name"].get<std::string>();
  c.job = jobs[script["job"].get<std::string>()];
  // A script naming no stored resume gets a null resume.
  const Json& resume = resumes.value(script["resume"].get<std::string>(), Json());
  lumora::ai::InterviewTurnInput in;
  in.job = c.job;
  in.resume = resume;
  in.transcript = Json::array();
  in.planned_minutes = 20;
  c.job_text = c.job.dump();
  c.sources = job_lines(c.job);

  // Appends the generated turn to the transcript, so the next call sees the interviewer's own
  // words.
  auto ask = [&](int elapsed) {
    in.elapsed_seconds = elapsed;
    auto content = offline::nextInterviewerTurn(in)["content"].get<std::string>();
    in.transcript.push_back({{"role", "assistant"}, {"content", content}});
    return content;
  };
  c.interviewer_said = ask(0);
  c.previous = c.interviewer_said;
  // Seeding asked with the opening questions lets a later repeat of them count as a repeated
  // question.
  const auto opening = question_sentences(c.previous);
  c.asked = {opening.begin(), opening.end()};
  int elapsed = 0;
  if (show) std::printf("\n=== %s\n面试官：%s\n", c.name.c_str(), c.previous.c_str());
  for (const auto& turn : script["turns"]) {
    // Each turn is a pair of hand tag and candidate text.
    const auto kind = turn[0].get<std::string>();
    const auto said = turn[1].get<std::string>();
    in.transcript.push_back({{"role", "user"}, {"content", said}});
    elapsed += 100;
    const auto reply = ask(elapsed);
    ++t.turns;
    if (show) std::printf("[%s] 候选人：%s\n面试官：%s\n", kind.c_str(), said.c_str(), reply.c_str());
    check_reply(c, kind, said, reply, t);
  }
  check_review(c, in.transcript, elapsed, t, show);
  ++t.interviews;
}

// ---- Practice -------------------------------------------------------------------------------

// A question's template: the question without its quotes and the job's names.
std::string template_of(std::string q, const Json& job) {
  // Curly and corner quotes are blanked first, then skills become X and the title and company
  // become T. So 请讲讲你在“订单中心重构”中如何用Redis, with skill Redis, becomes 请讲讲你在“…”中如何用X.
  for (const auto& part : quoted_parts(q)) q = text::replaceAll(q, "“" + part + "”", "“…”");
  for (const auto& part : quoted_parts(q, "「", "」")) q = text::replaceAll(q, "「" + part + "」", "「…」");
  for (const auto& s : lumora::ai::textsOf(job.value("skills", Json::array()))) q = text::replaceAll(q, s, "X");
  for (const char* key : {"title", "company"})
    if (const auto v = lumora::ai::textAt(job, key); !v.empty()) q = text::replaceAll(q, v, "T");
  return q;
}

struct PracticeTotals {
  Count repeated_templates, cut_questions, false_missing, star_mismatch, brief_label;
  int batches = 0, questions = 0;
  std::vector<int> rich_scores, thin_scores;
  // Pairs of score and truncated answer for the A turns, sorted later for the lowest and highest
  // lines.
  std::vector<std::pair<int, std::string>> lowest;  // substantive answers by score
};

void check_question_batches(const std::string& key, const Json& job, const Json& resume, PracticeTotals& p, bool show) {
  // Three categories with two batch sizes make six batches per job.
  for (const char* category : {"predicted", "frequent", "professional"})
    for (int count : {5, 8}) {
      lumora::ai::QuestionRequest r;
      r.job = job;
      r.resume = resume;
      r.category = category;
      r.count = count;
      const auto out = offline::questionsFromTemplates(r)["questions"];
      std::map<std::string, int> seen;
      ++p.batches;
      for (const auto& q : out) {
        const auto content = q["content"].get<std::string>();
        ++p.questions;
        // seen resets per batch. Reporting on the second use alone flags a template once per
        // batch, however often it recurs.
        if (++seen[template_of(content, job)] == 2)
          p.repeated_templates.add(key + "/" + category + "/" + std::to_string(count) + ": " +
                                   template_of(content, job));
        std::vector<std::string> cases;
        if (cut_quotes(content, job_lines(job), cases) > 0) p.cut_questions.add(key + ": " + cases.front());
      }
      // Only the five-question batch of each category is printed.
      if (show && count == 5) {
        std::printf("\n[%s · %s]\n", key.c_str(), category);
        for (const auto& q : out) std::printf("  - %s\n", q["content"].get<std::string>().c_str());
      }
    }
}

void check_model_answers_and_chat(const std::string& key, const Json& job, const Json& resume, PracticeTotals& p) {
  // A skill the resume shows must not be called missing from it.
  const auto view_text = resume.dump();
  // Asks for a model answer on each job skill. It flags answers that say the resume lacks the
  // skill when mentionsSkill finds it in the serialized resume JSON.
  for (const auto& skill : lumora::ai::textsOf(job.value("skills", Json::array()))) {
    const Json q = {{"content", "请讲讲" + skill + "的核心原理或关键方法，以及你在项目中是如何使用它的。"}};
    const auto a = offline::modelAnswer(q, job, resume)["answer"].get<std::string>();
    if (has(a, "简历中暂未写到" + skill) && offline::mentionsSkill(view_text, skill))
      p.false_missing.add(key + ": " + skill);
  }

  // "说短一点" after a list of likely follow-up questions acts on a list, not a speech.
  const Json history = Json::array(
      {{{"role", "user"}, {"content", "分析这个岗位最可能追问的项目问题"}}, {{"role", "assistant"}, {"content", "…"}}});
  // The chat history is a user request for likely follow-up questions followed by an assistant
  // turn, so "说短一点" refers to a list.
  const auto brief = offline::smartAnswerByRules(job, resume, "说短一点", history)["answer"].get<std::string>();
  // This phrase labels the output as a spoken script, which is the wrong reading of a request to
  // shorten a list.
  if (has(brief, "面试时可以按这几句说")) p.brief_label.add(key + ": " + text::truncateChars(brief, 60));
}

// STAR parts the summary counts against the parts the rewrite asks to add.
void check_answer_analysis(const Json& set, PracticeTotals& p) {
  const Json& jobs = set["jobs"];
  for (const auto& script : set["interviews"])
    for (const auto& turn : script["turns"]) {
      const auto kind = turn[0].get<std::string>();
      if (kind != "A" && kind != "T") continue;
      const auto answer = turn[1].get<std::string>();
      // Every A and T answer is analysed against the same generic question, together with its
      // script's job.
      const Json q = {{"content", "讲一次你在工作中解决难题的经历。"}};
      const Json out = offline::analyzeAnswerByRules(q, jobs[script["job"].get<std::string>()], answer);
      (kind == "A" ? p.rich_scores : p.thin_scores).push_back(out["score"].get<int>());
      // Only substantive answers enter the ranking of lowest and highest scores.
      if (kind == "A") p.lowest.emplace_back(out["score"].get<int>(), text::truncateChars(answer, 40));
      const auto summary = out["summary"].get<std::string>();
      // Answers whose summary lacks the STAR coverage label are skipped for the agreement check.
      const auto at = summary.find("STAR 结构覆盖 ");
      if (at == std::string::npos) continue;
      // Reads the single digit right after the label, so 结构覆盖 3 gives 3. Coverage runs from 0 to
      // 4, so one digit is enough.
      const int counted = summary[at + std::string("STAR 结构覆盖 ").size()] - '0';
      const auto improved = out["improved_answer"].get<std::string>();
      int prompted = 0;
      // Each of the four phrases shows that the rewrite asks for one STAR part.
      for (const char* part : {"背景、时间", "具体目标", "关键步骤", "可量化的结果，如"})
        prompted += has(improved, part);
      // Each part should be either counted or prompted. So with 3 counted, exactly 1 prompt makes
      // 4 and agrees.
      if (counted + prompted != 4)
        p.star_mismatch.add(text::truncateChars(answer, 24) + ": counted " + std::to_string(counted) + ", prompted " +
                            std::to_string(prompted));
    }
}

void print_practice(const Json& jobs, PracticeTotals& p) {
  // An empty list averages to 0 instead of dividing by zero.
  auto mean = [](const std::vector<int>& v) {
    double s = 0;
    for (int x : v) s += x;
    return v.empty() ? 0.0 : s / v.size();
  };

  std::printf("\nPractice and chat, %zu jobs:\n", jobs.size());
  std::printf("  question batches %d (%d questions)\n", p.batches, p.questions);
  p.repeated_templates.print("batches with a repeated template");
  p.cut_questions.print("questions quoting the JD mid-word");
  p.false_missing.print("model answers calling a resume skill missing");
  p.brief_label.print("\"说短一点\" on a question list read as a speech");
  p.star_mismatch.print("analyses whose STAR count disagrees with the rewrite");
  std::printf("  answer analysis mean score: substantive %.1f (n=%zu), thin %.1f (n=%zu)\n", mean(p.rich_scores),
              p.rich_scores.size(), mean(p.thin_scores), p.thin_scores.size());
  auto& lowest = p.lowest;
  // Sorts ascending by score, then text. The first three entries are the lowest and the last three
  // the highest. With fewer than six, entries print in both lists.
  std::sort(lowest.begin(), lowest.end());
  for (std::size_t i = 0; i < lowest.size() && i < 3; ++i)
    std::printf("      lowest: %d  %s\n", lowest[i].first, lowest[i].second.c_str());
  for (std::size_t i = lowest.size() > 3 ? lowest.size() - 3 : 0; i < lowest.size(); ++i)
    std::printf("      highest: %d  %s\n", lowest[i].first, lowest[i].second.c_str());
  // A reference answer whose score is printed only, not checked against a target.
  const std::string concrete =
      "我负责订单服务的性能优化。当时大促接口超时，我用Redis加了缓存，又拆了慢SQL，接口耗时从300毫秒降到80毫秒，大促零"
      "故障。";
  const Json q = {{"content", "讲一次你优化系统性能的经历。"}};
  // The set must contain a job under the key backend.
  std::printf("  a concrete, quantified %zu-character answer scores %d\n", text::charCount(concrete),
              offline::analyzeAnswerByRules(q, jobs["backend"], concrete)["score"].get<int>());
}

void practice(const Json& set, bool show) {
  const Json& jobs = set["jobs"];
  const Json& resumes = set["resumes"];
  PracticeTotals p;
  // Practice pairs each job with the resume stored under the same key. Interviews, by contrast,
  // name their resume in the script.
  for (const auto& [key, job] : jobs.items()) {
    const Json resume = resumes.value(key, Json());
    check_question_batches(key, job, resume, p, show);
    check_model_answers_and_chat(key, job, resume, p);
  }
  check_answer_analysis(set, p);
  print_practice(jobs, p);
}

}  // namespace

int main(int argc, char** argv) {
  // The set file defaults to the path built in at compile time.
  std::string show, path = LUMORA_BENCH_SET;
  // Flags are read in pairs. A flag given last with no value is ignored, as is any unknown
  // argument.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--show") show = argv[i + 1];
    if (std::string(argv[i]) == "--set") path = argv[i + 1];
  }
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return 1;
  }
  const Json set = Json::parse(in);

  Totals t;
  // One interview's transcript prints when --show gives its name or all.
  for (const auto& script : set["interviews"])
    run_interview(script, set["jobs"], set["resumes"], t, show == "all" || show == script["name"].get<std::string>());

  std::printf("Offline interviewer, %d scripted interviews, %d candidate turns:\n", t.interviews, t.turns);
  t.refers.print("replies to a substantive answer that quote it");
  t.repeats_ok.print("requests to repeat answered with the question again");
  t.questions_back_ok.print("questions back answered or deferred");
  t.closing_ok.print("closing talk not taken for an answer");
  t.refusals_ok.print("refusals acknowledged, not probed");
  t.repeated_questions.print("questions asked twice");
  t.repeated_topics.print("skills asked about after the answers named them");
  t.cut.print("quotes cut mid-word (JD lines and answers)");
  std::printf("\nReview:\n");
  t.miscounted.print("reviews counting non-answers (or missing answers)");
  t.review_quotes.print("dimension comments quoting the candidate");
  t.feedback_quotes.print("per-answer feedback quoting the candidate");
  t.false_open.print("points listed as not spoken to that an answer names");
  // Practice question batches print for all or for "questions".
  practice(set, show == "all" || show == "questions");
  // The overall result passes only when every printed check met its target.
  print_bench_result({"offline coach checks met", static_cast<double>(checks.met), "of " + std::to_string(checks.total),
                      "all", checks.met == checks.total, "", 0});
  return 0;
}
