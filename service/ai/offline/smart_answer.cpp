#include "ai/offline/smart_answer.hpp"

#include "ai/offline/answer_drafts.hpp"
#include "ai/offline/offline_mark.hpp"
#include "ai/offline/resume_reading.hpp"
#include "ai/text/utf8.hpp"

namespace lumora::ai::offline {
namespace {

bool asksAnotherExample(std::string_view q) {
  return text::containsAny(
      q, {"换个例子", "换一个例子", "换一个", "换个经历", "另一个例子", "别的例子", "其他例子", "换一段"});
}
bool asksShorter(std::string_view q) {
  return text::containsAny(q, {"精简", "短一点", "简短", "压缩", "简洁", "短一些", "太长"});
}
// A turn that leans on the previous one instead of naming its own subject.
bool leansOnPrevious(std::string_view q) {
  return asksAnotherExample(q) || asksShorter(q) ||
         text::containsAny(
             q, {"继续", "接着", "上面", "刚才", "再详细", "展开", "具体一点", "还有呢", "这个回答", "再改"});
}

struct Earlier {
  std::string question;      // the last user question that set a subject
  int another_examples = 0;  // "换个例子" turns since then
};

Earlier earlierSubject(const Json& history) {
  Earlier e;
  if (!history.is_array()) return e;
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    if (textAt(*it, "role") != "user") continue;
    const auto q = textAt(*it, "content");
    if (leansOnPrevious(q)) {
      if (asksAnotherExample(q)) ++e.another_examples;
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
  const bool list = kind == AskKind::ProjectFollowUps;
  std::string out = list                      ? "**精简版**（最值得先准备的几个追问）\n"
                    : kind == AskKind::Salary ? "**精简版**（谈薪时记住这几步）\n"
                                              : "**精简版**（面试时可以按这几句说）\n";
  int kept = 0;
  for (const auto& line : text::splitLines(draft)) {
    if (kept == (list ? 3 : 7)) break;
    if (line.rfind("#", 0) == 0 || line.rfind("**提示", 0) == 0 || line.rfind("**避免", 0) == 0) continue;
    if (list && line.rfind("- ", 0) != 0) continue;
    out += text::cutAtClause(line, 60) + "\n";
    ++kept;
  }
  return out;
}

}  // namespace

Json smartAnswerByRules(const Json& job_record, const Json& resume_record, std::string_view question_in,
                        const Json& history) {
  const auto job = readJob(job_record);
  const auto resume = readResume(resume_record);
  const auto fit = skillFit(job, resume);
  const std::string question = text::trim(question_in);

  Ask ask = askOf(question, job);
  std::string subject = question;
  int offset = 0;
  std::string a;
  const bool follow_up = leansOnPrevious(question) && ask.kind == AskKind::Story;
  if (follow_up) {
    const auto earlier = earlierSubject(history);
    if (!earlier.question.empty()) {
      subject = earlier.question;
      ask = askOf(subject, job);
      offset = earlier.another_examples + (asksAnotherExample(question) ? 1 : 0);
      a += "接着上一轮“" + text::truncateChars(subject, 24) + "”" +
           (offset > 0 && resume.experiences.size() > 1 ? "，这次换一段经历来讲" : "") + "：\n\n";
      if (offset > 0 && resume.experiences.size() <= 1)
        a += "简历中能引用的经历只有这一段，换例子需要你补充一段新的真实经历。\n\n";
    }
  }

  const auto draft = draftAnswer(ask, DraftInput{job, resume, subject, offset});
  a += follow_up && asksShorter(question) ? brief(draft, ask.kind) : draft;

  if (resume.empty()) {
    a += "\n还没有读到你的简历内容，上面的括号处请换成你自己的真实经历。\n";
  } else if (!follow_up) {
    a += "\n### 岗位与简历对照\n";
    a += fit.covered.empty() ? "- 简历中暂未体现 JD 的技能关键词\n" : "- 已体现：" + joinList(fit.covered) + "\n";
    if (!fit.missing.empty()) a += "- 未体现：" + joinList(fit.missing) + "（只在确有经验时提及）\n";
  }
  a += "\n" + std::string(kOfflineTag) + "以上内容由离线规则根据岗位 JD 和你的简历整理，不会编造简历中没有的经历。";

  Json out = Json::object();
  out["answer"] = a;
  return out;
}

}  // namespace lumora::ai::offline
