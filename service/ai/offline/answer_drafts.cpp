/*
 * Builds the offline answer drafts, plus the job and resume helpers that answer analysis shares.
 * read_job normalises a job record, ask_of sorts a question into an AskKind, and skill_fit splits
 * the job's skills by what the resume mentions. best_experience ranks resume experiences for a
 * question. draft_answer computes the skill fit once and dispatches to one Markdown builder per
 * kind, with story as the fallback. Builders quote only resume and job text; whatever the
 * candidate must supply goes through own() as a bracketed prompt, and example_offset rotates which
 * experience is used.
 */
#include "ai/offline/answer_drafts.hpp"

#include "ai/offline/jd_structure.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <algorithm>

namespace lumora::ai::offline {

// Joins at most limit items with the Chinese enumeration comma: Go, SQL, Redis with limit 2 gives
// Go、SQL, and an empty list gives an empty text.
std::string join_list(const std::vector<std::string>& items, std::size_t limit) {
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < limit; ++i) out += (i ? "、" : "") + items[i];
  return out;
}

// The first sentence of the content, truncated to chars characters; empty when the content has no
// sentence.
std::string lead_fact(const Experience& x, std::size_t chars) {
  const auto all = text::sentences(x.content);
  return all.empty() ? std::string() : text::truncate_chars(all.front(), chars);
}

JobView read_job(const Json& job_in) {
  // A non-object is replaced by an empty object, so the value() calls below return their defaults
  // instead of throwing.
  const Json job = job_in.is_object() ? job_in : Json::object();
  JobView v;
  v.title = text::trim(text_at(job, "title"));
  v.company = text::trim(text_at(job, "company"));
  v.salary = text::trim(text_at(job, "salary"));
  v.duties = texts_of(job.value("responsibilities", Json::array()));
  v.requirements = texts_of(job.value("requirements", Json::array()));
  v.skills = texts_of(job.value("skills", Json::array()));
  // A job saved without recognition still has its JD: read the lists from it.
  const auto jd = text_at(job, "jd_text");
  // The JD is parsed only when a field is missing and its text is not blank, and only the missing
  // fields are filled from it.
  if ((v.duties.empty() || v.requirements.empty() || v.skills.empty() || v.title.empty()) && !text::trim(jd).empty()) {
    const Json s = structure_jd(jd);
    if (v.duties.empty()) v.duties = texts_of(s.value("responsibilities", Json::array()));
    if (v.requirements.empty()) v.requirements = texts_of(s.value("requirements", Json::array()));
    if (v.skills.empty()) v.skills = texts_of(s.value("skills", Json::array()));
    if (v.title.empty()) v.title = text::trim(text_at(s, "title"));
  }
  // With still no skills, up to 8 are found by the lexicon scan of the JD; the title finally
  // defaults, so the drafts always have one to name.
  if (v.skills.empty()) v.skills = find_skills(jd, 8);
  if (v.title.empty()) v.title = "目标岗位";
  return v;
}

// The first matching group decides, in this order: self-introduction, salary, strengths and
// weaknesses, motivation, a job skill, a lexicon skill, project follow-ups, else story. A question
// asking to introduce oneself and one's strengths therefore counts as self-introduction.
Ask ask_of(std::string_view q, const JobView& job) {
  if (text::contains_any(q, {"自我介绍", "介绍一下自己", "介绍下自己", "介绍自己", "做个介绍"}))
    return {AskKind::self_intro, ""};
  if (text::contains_any(q, {"薪资", "薪水", "工资", "待遇", "期望薪", "薪酬", "谈薪", "offer"}))
    return {AskKind::salary, ""};
  if (text::contains_any(q, {"优点", "缺点", "优势", "不足", "短板", "劣势", "长处"}))
    return {AskKind::strengths_weaknesses, ""};
  if (text::contains_any(
          q, {"为什么选择", "为什么想", "为什么要来", "为什么加入", "为什么应聘", "为什么投", "为什么来", "求职动机",
              "选择我们", "选择这家", "加入我们", "这家公司", "贵公司", "离职", "跳槽", "换工作"}))
    return {AskKind::motivation, ""};
  // The job's own skills are tried before the lexicon, so a job skill named in the question wins
  // over whatever the lexicon finds.
  for (const auto& s : job.skills)
    if (text::contains_keyword(q, s)) return {AskKind::skill, s};
  if (auto found = find_skills(q, 1); !found.empty()) return {AskKind::skill, found.front()};
  if (text::contains_any(q, {"追问", "深挖", "项目问题", "可能问", "会问"})) return {AskKind::project_follow_ups, ""};
  return {AskKind::story, ""};
}

// Each job skill goes to exactly one list, by whether mentions_skill finds it in the whole resume
// text.
SkillFit skill_fit(const JobView& job, const ResumeView& resume) {
  SkillFit f;
  for (const auto& s : job.skills) (mentions_skill(resume.text, s) ? f.covered : f.missing).push_back(s);
  return f;
}

// Each experience scores 2 per keyword its name, role and content mention, 5 when the question
// contains its name, and 1 when it has content. The stable sort keeps resume order among ties, and
// offset picks a rank modulo the count: offset 1 gives the runner-up, and offset 3 with three
// experiences wraps back to the best. Null only when there are no experiences.
const Experience* best_experience(const ResumeView& resume, const std::vector<std::string>& keywords,
                                  std::string_view question, int offset) {
  std::vector<std::pair<int, const Experience*>> ranked;
  for (const auto& x : resume.experiences) {
    const auto all = x.name + " " + x.role + " " + x.content;
    int hits = 0;
    for (const auto& k : keywords) hits += mentions_skill(all, k) ? 2 : 0;
    if (!x.name.empty() && text::contains(question, x.name)) hits += 5;
    if (!x.content.empty()) hits += 1;  // something to quote beats a bare title
    ranked.emplace_back(hits, &x);
  }
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  if (ranked.empty()) return nullptr;
  return ranked[static_cast<std::size_t>(offset) % ranked.size()].second;
}

namespace {

// The experience's kind, followed by its name in corner brackets when it has one.
std::string where(const Experience& x) { return x.name.empty() ? x.kind : x.kind + "「" + x.name + "」"; }

// Every gap the candidate must fill goes through this bracketed prompt.
std::string own(std::string_view what) { return "（请在这里放入你自己的例子：" + std::string(what) + "）"; }

// Up to three job skills that the experience mentions, joined; empty when none.
std::string skills_of_experience(const Experience& x, const JobView& job) {
  std::vector<std::string> used;
  for (const auto& s : job.skills)
    if (mentions_skill(x.name + " " + x.role + " " + x.content, s)) used.push_back(s);
  return join_list(used, 3);
}

// The i-th duty cut to 30 characters, or empty when the job lists fewer duties.
std::string short_duty(const JobView& job, std::size_t i = 0) {
  return job.duties.size() > i ? text::truncate_chars(job.duties[i], 30) : std::string();
}

std::string self_intro(const DraftInput& in, const SkillFit& fit) {
  const auto name = text_at(in.resume.profile, "name");
  std::string a = "### 自我介绍（1–2 分钟，按简历内容整理）\n";
  a += "1. **开场**：面试官您好，我是" + (name.empty() ? std::string("（你的姓名）") : name) + "，" +
       (in.resume.education.empty() ? std::string("（学校、专业与学历）") : "毕业于" + in.resume.education.front()) +
       "。\n";
  a += "2. **相关经历**（只挑与「" + in.job.title + "」最相关的一到两段）：\n";
  // Asked for another example, lead with a single different experience.
  const int wanted = in.example_offset > 0 ? 1 : 2;
  int n = 0;
  // Offsets run from example_offset for as many steps as there are experiences, so each call
  // yields a different rank. Offset 0 lists the top two; offset 2, with three or more experiences,
  // lists only the third-ranked.
  for (int offset = in.example_offset;
       n < wanted && offset < in.example_offset + static_cast<int>(in.resume.experiences.size()); ++offset) {
    const Experience* x = best_experience(in.resume, in.job.skills, in.question, offset);
    if (!x) break;
    const auto fact = lead_fact(*x);
    a += "   - " + where(*x) + (x->role.empty() ? "" : "，担任" + x->role) + "：" +
         (fact.empty() ? std::string("（请补充一句最有代表性的成果，最好带真实数据）") : fact) + "\n";
    ++n;
  }
  // With no experience at all, the prompt is tied to the first duty, or to the title when the job
  // lists no duties.
  if (n == 0)
    a += "   - " +
         own("一段与「" + (in.job.duties.empty() ? in.job.title : short_duty(in.job)) +
             "」相关的实习、项目或工作经历，简历中暂未找到") +
         "\n";
  a += "3. **能力匹配**：";
  // Covered skills are claimed as used; when none are covered, the JD's top skills are named and
  // the candidate is asked which they really used.
  a += fit.covered.empty() ? "JD 看重" + join_list(in.job.skills, 4) + "，" + own("你真正用过其中哪一项、用在什么地方")
                           : "岗位要求的" + join_list(fit.covered, 4) + "在我的经历中都有实际使用";
  a += "。\n4. **求职动机**：我希望加入" + (in.job.company.empty() ? std::string("贵公司") : in.job.company) + "做" +
       in.job.title + "，" + own("一句话说明你对这份工作真正感兴趣的地方") + "。\n";
  a += "\n**提示**：控制在 300 字左右，结尾自然引向你最想被追问的那段经历。\n";
  return a;
}

std::string motivation(const DraftInput& in, const SkillFit& fit) {
  const auto company = in.job.company.empty() ? std::string("这家公司") : in.job.company;
  std::string a = "### 回答结构：为什么选择" + company + "的" + in.job.title + "\n";
  a +=
      "1. **看好公司与业务**：" + own("你了解到的" + company + "的产品、业务或近期动态，说具体，不要泛泛夸平台") + "\n";
  a += "2. **认同岗位内容**：JD 中的";
  a += in.job.duties.empty() ? std::string("核心职责") : "“" + short_duty(in.job) + "”";
  a += "正是我想长期投入的方向。\n";
  a += "3. **我能带来什么**：";
  // The experience at example_offset supports the claim, and covered skills are appended only when
  // there are some.
  if (const Experience* x = best_experience(in.resume, in.job.skills, in.question, in.example_offset)) {
    const auto fact = lead_fact(*x);
    a += "我在" + where(*x) + "中" + (fact.empty() ? own("你在这段经历中做成的一件事") : "，" + fact) + "";
    if (!fit.covered.empty()) a += "，用到的" + join_list(fit.covered, 3) + "正是岗位所需";
    a += "。\n";
  } else {
    a += own("一段能证明你胜任这份工作的经历") + "\n";
  }
  a += "4. **想获得的成长**：说明这份工作与你未来三到五年规划的关系。\n";
  a += "\n**避免**：只谈薪资或平台大小，或评价前雇主。\n";
  return a;
}

std::string strengths(const DraftInput& in, const SkillFit& fit) {
  std::string a = "### 优点（选一到两个与「" + in.job.title + "」直接相关的）\n";
  // Ranked by the covered skills when there are any, else by all the job's skills; the strength
  // shown is the first covered skill.
  const Experience* x =
      best_experience(in.resume, fit.covered.empty() ? in.job.skills : fit.covered, in.question, in.example_offset);
  if (!fit.covered.empty()) {
    a +=
        "- **" + fit.covered.front() + "**：" +
        (x ? "以" + where(*x) + "为例" + (lead_fact(*x).empty() ? "，" + own("你用它做成了什么") : "：" + lead_fact(*x))
           : own("一次你用它解决问题的经历")) +
        "\n";
  } else if (x) {
    a += "- 从" + where(*x) + "中提炼一个能力（如推进落地、分析问题），" +
         (lead_fact(*x).empty() ? own("配一个具体事例") : "用“" + lead_fact(*x) + "”作证明") + "\n";
  } else {
    a += "- " + own("一个与岗位相关的能力，以及证明它的一件具体事") + "\n";
  }
  a += "\n### 不足（真实、不致命、正在改进）\n";
  // The first missing skill is offered as a possible weakness, only if it truly is one.
  if (!fit.missing.empty())
    a +=
        "- 如果" + fit.missing.front() + "确实还不熟练，可以坦诚说明，并讲清你正在怎样补（课程、练习项目、实际使用）\n";
  a += "- 不要把优点包装成缺点（如“太追求完美”），面试官会觉得不真诚\n";
  a += "- 改进做法：" + own("你已经采取的具体行动和阶段性效果") + "\n";
  return a;
}

std::string salary(const DraftInput& in, const SkillFit& fit) {
  // The resume's expected salary and the JD's range are quoted when present, and X and Y in the
  // sample stay for the candidate to replace.
  const auto expected = text_at(in.resume.profile, "expected_salary");
  std::string a = "### 谈薪思路\n";
  a += "1. **先问清结构**：职级、固定与绩效的比例、年终、补贴和调薪节奏。\n";
  a += "2. **给出区间而不是一个数**：";
  if (!in.job.salary.empty()) a += "JD 标注的范围是" + in.job.salary + "，";
  a += expected.empty() ? own("你的期望区间，参考同城同岗位的行情") : "你在简历中写的期望是" + expected;
  a += "。\n";
  a += "3. **说明依据**：";
  a += fit.covered.empty() ? std::string("你的经验年限、与岗位匹配的能力和当前薪资（如实说明）")
                           : "与岗位匹配的" + join_list(fit.covered, 3) + "经验、经验年限和当前薪资（如实说明）";
  a += "。\n4. **留出余地**：表达更看重这个机会本身，整体方案可以再沟通。\n";
  a += "\n**示例说法**：“结合我对岗位的理解和目前的行情，我的期望在 X–Y 之间，具体可以根据整体薪酬结构再沟通。”（X、Y "
       "请换成你的真实期望）\n";
  return a;
}

std::string skill_answer(const DraftInput& in, const std::string& skill) {
  std::string a = "### 关于「" + skill + "」的回答结构\n";
  a += "1. **讲清要点**：两三句话说明" + skill + "解决什么问题、关键原理或方法，以及常见的坑。\n";
  // The experience that shows the skill: its name, role or content, aliases included ("实验设计"
  // shows A/B测试); else the resume may still list it among skills or in its summary.
  const Experience* x = nullptr;
  int seen = 0;
  // Takes the example_offset-th experience, counting from 0, that mentions the skill, so offset 1
  // takes the second match. This does not wrap: with fewer matches, x stays null and the resume
  // text is checked instead.
  for (const auto& e : in.resume.experiences)
    if (mentions_skill(e.name + " " + e.role + " " + e.content, skill) && seen++ == in.example_offset) x = &e;
  a += "2. **结合真实项目**：";
  if (x) {
    const auto fact = lead_fact(*x, 60);
    a += "以" + where(*x) + "为例" + (fact.empty() ? "" : "，简历写到：" + fact) + "；说明你在其中用" + skill +
         "做了哪一部分。\n";
  } else if (mentions_skill(in.resume.text, skill)) {
    a += "简历的技能或概述中写到了" + skill + "，但经历里还没有具体写用它做了什么：" +
         own("一段你用" + skill + "做成的事，讲清场景和你负责的部分") + "\n";
  } else {
    a += own("你在哪个项目里用" + skill + "做了什么；简历中暂未写到" + skill + "，没有用过就如实说明掌握程度") + "\n";
  }
  a += "3. **难点与取舍**：遇到的具体问题、如何定位、为什么选这个方案而不是别的。\n";
  // Resume data is cited only when the chosen experience's content holds a number.
  a += "4. **结果**：" +
       (x && text::measure(x->content).numbers > 0 ? std::string("引用简历中已有的数据说明效果。")
                                                   : own("可量化的真实结果")) +
       "\n";
  // The first duty that names the skill ties the answer to the job, else the first duty; the line
  // is left out when the job lists no duties.
  std::string duty;
  for (const auto& d : in.job.duties)
    if (text::contains_keyword(d, skill)) {
      duty = d;
      break;
    }
  if (duty.empty()) duty = short_duty(in.job);
  if (!duty.empty())
    a += "5. **联系岗位**：落到 JD 中的“" + text::truncate_chars(duty, 36) + "”，说明入职后怎么用上。\n";
  return a;
}

std::string project_follow_ups(const DraftInput& in, const SkillFit& fit) {
  std::string a = "### 面试官可能追问的项目问题\n";
  int n = 0;
  // Experiences are taken in resume order, not ranked, at most three. Each gets a responsibility
  // question, a measurement question (asking how its numbers were derived when it has any) and,
  // when it uses job skills, a skills question.
  for (const auto& x : in.resume.experiences) {
    if (n == 3) break;
    const auto label = x.name.empty() ? x.kind : x.name;
    a += "- 「" + label + "」中你具体负责哪一部分？最大的难点是什么？\n";
    a += "- 「" + label + "」的成果怎么衡量？" +
         (text::measure(x.content).numbers > 0 ? "简历里的数据是怎么算出来的？" : "有没有数据？") + "\n";
    if (const auto used = skills_of_experience(x, in.job); !used.empty())
      a += "- 你在「" + label + "」里怎么用" + used + "？换一种方案会怎样？\n";
    ++n;
  }
  // Up to three skills the resume lacks become questions to answer honestly.
  for (std::size_t i = 0; i < fit.missing.size() && i < 3; ++i)
    a += "- JD 要求" + fit.missing[i] + "，简历中没有体现：被问到时如实说明掌握程度和学习计划。\n";
  if (n == 0) a += "- 简历中还没有项目经历，面试官很可能追问你的实践经验：" + own("一段你亲手做过的项目") + "\n";
  return a;
}

std::string story(const DraftInput& in) {
  std::string a =
      "### 回答框架（STAR）\n先用一句话正面回应问题，再讲一段与「" + in.job.title + "」相关的真实经历。\n\n";
  // Keys are up to 4 skills from the question followed by all the job's skills, so the chosen
  // experience is ranked on both.
  std::vector<std::string> keys = find_skills(in.question, 4);
  for (const auto& s : in.job.skills) keys.push_back(s);
  if (const Experience* x = best_experience(in.resume, keys, in.question, in.example_offset)) {
    // The first sentence of the content, up to 60 characters, stands for the task; the result
    // cites resume data only when the content holds a number.
    const auto facts = text::sentences(x->content);
    a += "1. **情境（S）**：以简历中的" + where(*x) + "为例" + (x->role.empty() ? "" : "，当时你担任" + x->role) +
         "。\n";
    a += "2. **任务（T）**：" +
         (facts.empty() ? own("你要解决的具体问题或目标") : "简历写到：" + text::truncate_chars(facts[0], 60)) + "\n";
    a += "3. **行动（A）**：分步骤讲你本人的做法";
    if (const auto used = skills_of_experience(*x, in.job); !used.empty()) a += "，点明用到的" + used;
    a += "。\n";
    a += "4. **结果（R）**：" +
         (text::measure(x->content).numbers > 0 ? std::string("引用简历中已有的数据，并补充你的复盘。")
                                                : own("可量化的真实结果，简历中暂未写明")) +
         "\n";
  } else {
    a += "1. **情境（S）**：" + own("一段你真实经历过的相关场景，简历中暂未找到可引用的经历") + "\n";
    a += "2. **任务（T）**：你承担的目标或要解决的问题。\n";
    a += "3. **行动（A）**：分步骤讲你本人的做法" +
         (in.job.skills.empty() ? std::string() : "，确有使用时可提到" + join_list(in.job.skills, 3)) + "。\n";
    a += "4. **结果（R）**：可量化的真实结果和复盘。\n";
  }
  a += "\n### 收尾\n用一句话说明这段经历如何帮助你胜任「" + in.job.title + "」" +
       (in.job.duties.empty() ? std::string() : "，尤其是“" + short_duty(in.job) + "”") + "。\n";
  return a;
}

}  // namespace

// Skill fit is computed once here, even for kinds whose builder does not use it.
std::string draft_answer(const Ask& ask, const DraftInput& in) {
  const auto fit = skill_fit(in.job, in.resume);
  switch (ask.kind) {
    case AskKind::self_intro:
      return self_intro(in, fit);
    case AskKind::motivation:
      return motivation(in, fit);
    case AskKind::strengths_weaknesses:
      return strengths(in, fit);
    case AskKind::salary:
      return salary(in, fit);
    case AskKind::skill:
      return skill_answer(in, ask.skill);
    case AskKind::project_follow_ups:
      return project_follow_ups(in, fit);
    // Story breaks to the shared return below, which also catches any value outside the listed
    // kinds.
    case AskKind::story:
      break;
  }
  return story(in);
}

}  // namespace lumora::ai::offline
