/*
 * Drafts a model answer for one question. The question's content and the read job and resume go to
 * draft_answer, and the answer comes back as {answer} with an offline-tagged closing line
 * appended.
 */
#include "ai/offline/model_answer.hpp"

#include "ai/offline/answer_drafts.hpp"
#include "ai/offline/offline_mark.hpp"
#include "ai/offline/resume_reading.hpp"

namespace lumora::ai::offline {

Json model_answer(const Json& question, const Json& job_record, const Json& resume_record) {
  const auto content = text_at(question, "content");
  const auto job = read_job(job_record);
  const auto resume = read_resume(resume_record);

  std::string a = draft_answer(ask_of(content, job), DraftInput{job, resume, content});
  // The closing line depends on the resume. An empty one means the draft is only a framework, so
  // the user is asked to replace the bracketed parts with real experience.
  a += "\n" + std::string(kOfflineTag) +
       (resume.empty() ? "还没有读到你的简历，以上是回答框架，括号处请换成你自己的真实经历。"
                       : "以上只引用了你简历中已有的内容，括号处请用你自己的真实经历补充。");

  Json out = Json::object();
  out["answer"] = a;
  return out;
}

}  // namespace lumora::ai::offline
