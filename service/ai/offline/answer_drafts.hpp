#pragma once
// Answer drafts for the requests candidates bring most often (self-introduction,
// why this company, strengths and weaknesses, salary, a skill question, project
// follow-ups, a behavioural story), built only from the job and the resume's own
// facts. Where the resume has nothing to offer, the draft says where the
// candidate's own example goes instead of making one up. Shared by the model
// answer of the question bank and the smart answer chat.
#include "ai/json.hpp"
#include "ai/offline/resume_reading.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace lumora::ai::offline {

// The job as the drafts use it; empty lists fall back to what the JD text yields.
struct JobView {
  std::string title;    // never empty: "目标岗位" when the job has none
  std::string company;  // may be empty
  std::string salary;
  std::vector<std::string> duties, requirements, skills;
};
JobView read_job(const Json& job);

enum class AskKind { self_intro, motivation, strengths_weaknesses, salary, skill, project_follow_ups, story };

struct Ask {
  AskKind kind = AskKind::story;
  std::string skill;  // for AskKind::Skill
};
// What a question asks for; a skill question names one of the job's skills or a lexicon skill.
Ask ask_of(std::string_view question, const JobView& job);

struct SkillFit {
  std::vector<std::string> covered, missing;
};
SkillFit skill_fit(const JobView& job, const ResumeView& resume);

struct DraftInput {
  const JobView& job;
  const ResumeView& resume;
  std::string_view question;
  int example_offset = 0;  // 1 picks the second-best experience ("换个例子")
};
// A Markdown draft for the kind of request; no offline mark (callers add it).
std::string draft_answer(const Ask& ask, const DraftInput& in);

// The experience sharing most keywords with the question and the job, skipping the
// `offset` best ones; nullptr when there is none.
const Experience* best_experience(const ResumeView& resume, const std::vector<std::string>& keywords,
                                  std::string_view question, int offset = 0);

std::string join_list(const std::vector<std::string>& items, std::size_t limit = 5);

// The first sentence of an experience's content, cut to a speakable length; empty when none.
std::string lead_fact(const Experience& x, std::size_t chars = 48);

}  // namespace lumora::ai::offline
