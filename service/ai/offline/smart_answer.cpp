/*
 * Builds the offline smart answer: it reads the job and resume, drafts an answer for the kind of
 * question asked, and appends a skill comparison and the offline tag. A turn that only leans on
 * the previous one ("继续", "短一点", "换个例子") is answered against the last user question in the history
 * that named its own subject. The number of "another example" turns since that question is passed
 * into the draft as an offset. A follow-up that asks for something shorter is cut down by brief.
 * Only turns whose own kind is a story count as follow-ups.
 */
#include "ai/offline/smart_answer.hpp"

#include "ai/offline/answer_drafts.hpp"
#include "ai/offline/offline_mark.hpp"
#include "ai/offline/resume_reading.hpp"
#include "ai/text/utf8.hpp"

namespace lumora::ai::offline {
namespace {

bool asks_another_example(std::string_view q) {
  return text::contains_any(
      q, {"换个例子", "换一个例子", "换一个", "换个经历", "另一个例子", "别的例子", "其他例子", "换一段"});
}
bool asks_shorter(std::string_view q) {
  return text::contains_any(q, {"精简", "短一点", "简短", "压缩", "简洁", "短一些", "太长"});
}
// A turn that leans on the previous one instead of naming its own subject.
bool leans_on_previous(std::string_view q) {
  return asks_another_example(q) || asks_shorter(q) ||
         text::contains_any(
             q, {"继续", "接着", "上面", "刚才", "再详细", "展开", "具体一点", "还有呢", "这个回答", "再改"});
}

struct Earlier {
  std::string question;      // the last user question that set a subject
  int another_examples = 0;  // "换个例子" turns since then
};

// Walks the history from newest to oldest and skips entries whose role is not "user". Each leaning
// user turn is passed over, and those asking for another example are counted, until the first user
// turn with its own subject. For example, [user "讲讲项目", assistant, user "换个例子", assistant] gives
// question "讲讲项目" and another_examples 1. A non-array history, or one with no such turn, leaves
// question empty.
Earlier earlier_subject(const Json& history) {
  Earlier e;
  if (!history.is_array()) return e;
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    if (text_at(*it, "role") != "user") continue;
    const auto q = text_at(*it, "content");
    if (leans_on_previous(q)) {
      if (asks_another_example(q)) ++e.another_examples;
      continue;
    }
    e.question = q;
    break;
  }
  return e;
}

// "说短一点" acts on the kind of the answer it follows: a speech becomes the few lines to say, a
// list of likely questions the few questions most worth preparing, salary advice its steps.
std::string brief(const std::string& draft, AskKind kind) {
  // A list of likely questions keeps only "- " bullets and at most 3 of them; every other kind
  // keeps up to 7 lines of any shape.
  const bool list = kind == AskKind::project_follow_ups;
  std::string out = list                      ? "**精简版**（最值得先准备的几个追问）\n"
                    : kind == AskKind::salary ? "**精简版**（谈薪时记住这几步）\n"
                                              : "**精简版**（面试时可以按这几句说）\n";
  int kept = 0;
  for (const auto& line : text::split_lines(draft)) {
    if (kept == (list ? 3 : 7)) break;
    // Headings and the 提示/避免 lines are dropped and do not count toward the limit.
    if (line.rfind("#", 0) == 0 || line.rfind("**提示", 0) == 0 || line.rfind("**避免", 0) == 0) continue;
    if (list && line.rfind("- ", 0) != 0) continue;
    // Each kept line goes through cut_at_clause with a limit of 60.
    out += text::cut_at_clause(line, 60) + "\n";
    ++kept;
  }
  return out;
}

}  // namespace

Json smart_answer_by_rules(const Json& job_record, const Json& resume_record, std::string_view question_in,
                           const Json& history) {
  const auto job = read_job(job_record);
  const auto resume = read_resume(resume_record);
  const auto fit = skill_fit(job, resume);
  const std::string question = text::trim(question_in);

  Ask ask = ask_of(question, job);
  std::string subject = question;
  int offset = 0;
  std::string a;
  // A leaning phrase only makes a follow-up when the question itself is classified as a story, so
  // "继续" read as another kind is answered on its own.
  const bool follow_up = leans_on_previous(question) && ask.kind == AskKind::story;
  if (follow_up) {
    const auto earlier = earlier_subject(history);
    // With no earlier subject, the current question stays the subject, the offset stays 0 and no
    // lead-in is written.
    if (!earlier.question.empty()) {
      subject = earlier.question;
      ask = ask_of(subject, job);
      // Earlier "another example" turns plus this one: two earlier turns and a current "换个例子" give
      // offset 3.
      offset = earlier.another_examples + (asks_another_example(question) ? 1 : 0);
      a += "接着上一轮“" + text::truncate_chars(subject, 24) + "”" +
           (offset > 0 && resume.experiences.size() > 1 ? "，这次换一段经历来讲" : "") + "：\n\n";
      // With one experience or none there is nothing to switch to, so the user is asked to add a
      // real one.
      if (offset > 0 && resume.experiences.size() <= 1)
        a += "简历中能引用的经历只有这一段，换例子需要你补充一段新的真实经历。\n\n";
    }
  }

  const auto draft = draft_answer(ask, DraftInput{job, resume, subject, offset});
  // The brief version is used only for a follow-up that asks for something shorter; otherwise the
  // full draft goes out.
  a += follow_up && asks_shorter(question) ? brief(draft, ask.kind) : draft;

  // The JD and resume comparison appears only on fresh questions with a resume; an empty resume
  // gets the reminder instead, even on follow-ups.
  if (resume.empty()) {
    a += "\n还没有读到你的简历内容，上面的括号处请换成你自己的真实经历。\n";
  } else if (!follow_up) {
    a += "\n### 岗位与简历对照\n";
    a += fit.covered.empty() ? "- 简历中暂未体现 JD 的技能关键词\n" : "- 已体现：" + join_list(fit.covered) + "\n";
    if (!fit.missing.empty()) a += "- 未体现：" + join_list(fit.missing) + "（只在确有经验时提及）\n";
  }
  a += "\n" + std::string(kOfflineTag) + "以上内容由离线规则根据岗位 JD 和你的简历整理，不会编造简历中没有的经历。";

  Json out = Json::object();
  out["answer"] = a;
  return out;
}

}  // namespace lumora::ai::offline
