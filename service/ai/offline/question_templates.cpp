/*
 * Builds interview questions for a job from fixed Chinese templates, with no model involved. Each
 * category (frequent, professional, or otherwise predicted) produces Rounds, lists of Draft
 * questions filled in from the job's title, company, duties, requirements and skills. For
 * predicted, the resume's experiences are used too. questions_from_templates flattens the rounds
 * in order and drops questions already in the request's existing list or repeated. It defers those
 * whose wording matches one already picked, and renders the first request.count drafts as
 * {content, answer_guide, importance}. Each guide points at a resume experience when one is found.
 */
#include "ai/offline/question_templates.hpp"

#include "ai/offline/answer_drafts.hpp"
#include "ai/offline/offline_mark.hpp"
#include "ai/offline/resume_reading.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <set>

namespace lumora::ai::offline {
namespace {

// A question before rendering. importance is passed out unchanged, and the templates here set it
// between 1 and 3, with 3 for the questions asked first.
struct Draft {
  std::string content;
  std::string focus;               // 考察点
  std::vector<std::string> steps;  // how to answer, in order
  int importance = 1;
};

// Questions of one round go out before any of the next, so every batch spreads over
// the job's duties and skills instead of exhausting the first one.
using Rounds = std::vector<std::vector<Draft>>;

void add(Rounds& rounds, std::size_t round, Draft d) {
  // Grows the list so any round index can be used directly. Rounds that are skipped stay empty and
  // contribute nothing when flattened.
  if (rounds.size() <= round) rounds.resize(round + 1);
  rounds[round].push_back(std::move(d));
}

// JD text is quoted only up to a clause boundary, never cut mid-word.
std::string quoted(const std::string& item, std::size_t chars = 36) {
  // chars is the limit handed to cut_at_clause. Callers pass smaller limits (24, 30, 40) where the
  // quote sits inside a longer sentence.
  return "“" + text::cut_at_clause(item, chars) + "”";
}

// Tools and technologies are asked about by principle and troubleshooting; business
// skills (内容运营, 财务分析…) by method, metrics and cases.
bool is_technical(const std::string& skill) {
  // Any ASCII letter makes a skill technical, so names like SQL or Java always get the technical
  // wordings. Skills written only in Chinese need one of the listed terms.
  for (char c : skill)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  return text::contains_any(
      skill, {"分布式", "微服务", "缓存",   "数据库", "算法",   "机器学习", "深度学习", "高并发", "容器",     "前端",
              "后端",   "架构",   "嵌入式", "自动化", "云原生", "大数据",   "数据仓库", "数仓",   "网络协议", "编程"});
}

// Skills read differently in a question: a tool or a discipline is used ("用 SQL", "运用统计学"),
// a line of work is done well ("做好用户增长").
bool is_discipline(const std::string& skill) {
  // Matched by substring, so any skill containing 学, such as 统计学, counts as a discipline and is
  // phrased with 用 or 运用.
  return text::contains_any(skill, {"学", "分析", "研究", "算法", "建模", "统计", "挖掘", "测试", "可视化"});
}

// A duty as the object of another verb: "负责支付系统开发" reads "支付系统开发" after "假设你负责".
std::string task(const std::string& duty) {
  for (std::string_view verb : {"负责", "参与", "主导", "协助", "带领"})
    if (duty.rfind(verb, 0) == 0 && duty.size() > verb.size()) return duty.substr(verb.size());
  return duty;
}

std::string at(const std::vector<std::string>& items, std::size_t i, const std::string& fallback) {
  // The index wraps by modulo, so any i is valid, for example i = 5 over 3 items picks item 2. An
  // empty list gives the fallback.
  return items.empty() ? fallback : items[i % items.size()];
}

// Who the role works with, as its duties name them.
std::string partners(const JobView& job) {
  std::vector<std::string> found;
  for (std::string_view who :
       {"产品", "研发", "开发", "设计", "测试", "运营", "市场", "销售", "客户", "业务", "财务", "供应商"}) {
    // found keeps the fixed order of the candidates. Each candidate is added at most once, at the
    // first duty that names it.
    if (text::contains(job.title, who)) continue;  // the role itself is no partner
    for (const auto& d : job.duties)
      if (text::contains(d, who)) {
        found.emplace_back(who);
        break;
      }
  }
  // With no partner named by the duties, the phrase falls back to 其他团队.
  return found.empty() ? std::string("其他团队") : join_list(found, 3) + "等角色";
}

std::string skills_in(const std::string& duty, const JobView& job) {
  std::vector<std::string> used;
  // Skills are kept in the job's order; join_list receives at most these matches and the limit 3.
  for (const auto& s : job.skills)
    if (text::contains_keyword(duty, s)) used.push_back(s);
  return join_list(used, 3);
}

// A duty that names the skill; empty when none does (a question pairing a skill with an
// unrelated duty, "如果用MySQL来做微服务治理", reads as nonsense).
std::string duty_for(const std::string& skill, const JobView& job) {
  // The first duty that mentions the skill wins, so later duties naming the same skill are never
  // quoted for it.
  for (const auto& d : job.duties)
    if (mentions_skill(d, skill)) return d;
  return {};
}

Rounds predicted(const JobView& job, const ResumeView& resume) {
  Rounds r;
  // The possessive 的 is added only when a company is known, so the motivation question reads
  // correctly either way.
  const auto company = job.company.empty() ? std::string() : job.company + "的";
  for (const auto& d : job.duties) {
    const auto q = quoted(d, 40);
    // q quotes the whole duty and t quotes it without its leading verb, so wordings that supply
    // their own verb (负责, 做) use t.
    const auto t = quoted(task(d), 40);
    const auto used = skills_in(d, job);
    std::vector<std::string> tail;
    // tail is appended to the steps of every wording of this duty, and stays empty when the duty
    // names none of the job's skills.
    if (!used.empty()) tail.push_back("点明你在这项工作里用到的" + used + "（确有使用时）");
    auto steps = [&](std::vector<std::string> s) {
      s.insert(s.end(), tail.begin(), tail.end());
      return s;
    };
    // Four wordings per duty; duty i starts at wording i, so one round asks each wording once.
    std::vector<Draft> wordings = {
        {"岗位职责中提到" + q + "，请结合你的经历谈谈你会如何做好这项工作？", "对核心职责的理解与可迁移经验",
         steps({"先用一句话说出你对" + q + "的理解", "讲一段做过的相近工作：背景、你的做法、结果",
                "最后说入职后打算怎么做"}),
         3},
        {"假设你入职后负责" + t + "，第一个月你会怎么推进？会先弄清哪些信息？", "上手速度与工作方法",
         steps({"先了解：目标、现状数据、相关人和已有流程", "再计划：列出两三件能在一个月内见效的事",
                "说明怎么同步进展、怎么衡量"}),
         2},
        {"在" + q + "这项工作中，你认为最难的地方是什么？怎样判断自己做得好不好？", "对职责难点与衡量标准的认知",
         steps({"指出一个具体难点并说明原因", "给出可衡量的标准（指标、时间、质量）", "结合你的经历说明如何应对"}), 2},
        {"做" + t + "时需要和哪些角色配合？讲一次你推动跨团队协作把事情落地的经历。", "协作与推动能力",
         steps({"说清涉及的角色和各自诉求", "讲你如何对齐目标、处理分歧", "给出落地结果和复盘"}), 2},
        {"如果" + q + "这项工作的效果不及预期，你会从哪些方面排查原因？", "问题拆解与复盘",
         steps({"先确认目标和实际差距有多大", "按环节拆解可能的原因，并说明用什么数据验证", "给出调整动作和复盘方式"}),
         2},
        {"你过去做过的哪件事，最能证明你能胜任" + q + "这项工作？", "经历与职责的匹配",
         steps({"挑一件与这项职责最接近的事", "讲清你本人的做法和结果", "说明哪些做法可以直接用到新岗位"}), 2},
    };
    // first is the duty's index, taken from its address, which is valid because d refers into
    // job.duties. With six wordings, duty 2 puts wording 2 in round 0, wording 3 in round 1, and
    // so on, wrapping after wording 5.
    const auto first = static_cast<std::size_t>(&d - job.duties.data());
    for (std::size_t k = 0; k < wordings.size(); ++k) add(r, k, std::move(wordings[(first + k) % wordings.size()]));
  }
  // At most the first four experiences are considered. An unnamed one is skipped without letting a
  // fifth take its place.
  for (std::size_t i = 0; i < resume.experiences.size() && i < 4; ++i) {
    const auto& x = resume.experiences[i];
    if (x.name.empty()) continue;
    const auto name = "“" + text::truncate_chars(x.name, 20) + "”";
    // Each named experience gives a relevance question in round 0 and a retrospective in round 2,
    // the name cut to 20 characters.
    add(r, 0,
        {"你在简历中写到" + name + "，这段" + x.kind + "中你最有成就感的一件事是什么？它和" + job.title +
             "的工作有什么关系？",
         "经历真实性与岗位关联",
         {"用 STAR 讲一件具体的事，突出你本人的行动", "结果尽量用简历中已有的数据",
          "结尾点明与" + job.title + "职责的关联"},
         3});
    add(r, 2,
        {"如果让你重新做一次" + name + "，你会在哪些地方做得不一样？为什么？",
         "复盘与成长",
         {"先客观说明当时的做法和结果", "指出一到两处可以改进的地方和原因", "说明这些经验如何用到新岗位"},
         2});
  }
  // Up to four requirements are asked about in round 1, quoted at the default 36-character limit.
  for (std::size_t i = 0; i < job.requirements.size() && i < 4; ++i)
    add(r, 1,
        {"任职要求提到" + quoted(job.requirements[i]) + "，你有哪些经历能证明这一点？",
         "任职要求的符合程度",
         {"对照要求说明你具备的部分", "用一段真实经历和数据证明", "不具备的部分如实说明，并讲补足计划"},
         2});
  // Only the first three skills get a question here. Tools and disciplines are asked how they were
  // used to solve a problem, and other skills what results they produced.
  for (std::size_t i = 0; i < job.skills.size() && i < 3; ++i)
    add(r, 1,
        {"这个岗位看重" + job.skills[i] + "，" +
             (is_technical(job.skills[i]) || is_discipline(job.skills[i])
                  ? "讲一个你在真实工作或项目中用" + job.skills[i] + "解决问题的例子。"
                  : "讲一个你在" + job.skills[i] + "方面做出成果的真实例子。"),
         job.skills[i] + "的实际应用",
         {"说明场景和要解决的问题", "你用" + job.skills[i] + "具体做了什么", "遇到的难点和量化结果"},
         2});
  add(r, 0,
      {"为什么想应聘" + company + job.title + "？你对这个岗位的理解是什么？",
       "求职动机与岗位认知",
       {"从公司业务、岗位内容、个人发展三个层面说明", "用 JD 中的职责说明你对岗位的理解", "用你的经历说明匹配点"},
       2});
  add(r, 1,
      {"如果你入职" + job.title + "，前三个月会如何开展工作？",
       "计划能力与岗位理解",
       {"第一个月：熟悉业务、团队和" + text::cut_at_clause(at(job.duties, 0, "核心工作"), 24) + "的现状",
        "第二个月：承接具体任务，拿出第一个成果", "第三个月：形成可衡量的产出和改进计划"},
       2});
  return r;
}

std::string duty_quote(const JobView& job, std::size_t i) {
  // Gives an empty string when there are no duties; the callers check for that and use their own
  // fallback text.
  return job.duties.empty() ? std::string() : quoted(task(job.duties[i % job.duties.size()]), 24);
}

std::string in_duty(const JobView& job, std::size_t i) {
  return job.duties.empty() ? std::string("工作或项目中") : "在" + duty_quote(job, i) + "这类工作中";
}

// The questions nearly every interviewer asks, in the words of this job.
void add_frequent_first_round(Rounds& r, const JobView& job, const SkillFit& fit) {
  const auto& t = job.title;
  const auto company = job.company.empty() ? std::string("我们") : job.company;
  // The learning question names the first entry of fit.missing when there is one, otherwise the
  // job's first skill, otherwise a generic phrase.
  const auto learn = fit.missing.empty() ? at(job.skills, 0, "一项新技能") : fit.missing.front();
  add(r, 0,
      {"请做一个 1–2 分钟的自我介绍，重点讲与" + t + "相关的经历。",
       "表达能力与经历提炼",
       {"我是谁：学校、专业或当前岗位", "做过什么：挑一到两段与" + t + "最相关的经历", "擅长什么、为什么适合这个岗位"},
       3});
  add(r, 0,
      {"讲一次你" + in_duty(job, 0) + "遇到的最大挑战，你是怎么克服的？",
       "抗压能力与解决问题",
       {"情境和挑战本身要具体", "重点讲你本人的判断和行动", "给出结果和复盘"},
       3});
  add(r, 0,
      {"为什么想加入" + company + "做" + t + "？",
       "求职动机",
       {"说出你了解到的公司业务或产品", "说明岗位内容与你的兴趣、经历的契合", "讲清你的长期打算"},
       3});
  add(r, 0,
      {"作为" + t + "，你最大的优点和不足分别是什么？请各举一个例子。",
       "自我认知",
       {"优点选与岗位相关的，并配真实例子", "不足要真实、不致命", "说明正在采取的改进行动"},
       2});
  // partners is computed from the duties each call, so the collaboration question names roles only
  // when the duties mention them.
  add(r, 0,
      {t + "经常要和" + partners(job) + "协作，讲一次你和同事意见不一致、最后达成一致的经历。",
       "沟通与协作",
       {"说明分歧点和双方的理由", "你如何沟通、找共同目标", "结果与收获，避免指责他人"},
       2});
  add(r, 0,
      {"讲一次你" + in_duty(job, 1) + "同时面对多个紧急任务时，是如何安排优先级的。",
       "时间管理",
       {"说明判断依据：紧急程度、影响面、依赖关系", "讲具体如何取舍和沟通", "结果如何、下次会怎么改进"},
       2});
  add(r, 0,
      {"讲一次你主动学习" + learn + "并很快用到工作中的经历。",
       "学习能力",
       {"学习动机：遇到了什么问题", "学习方法和用了多久", "用在什么场景、效果如何"},
       2});
  add(r, 0,
      {"讲一次你失败或犯错的经历，尤其是" + in_duty(job, 2) + "，你从中学到了什么？",
       "复盘能力与责任心",
       {"如实说明错误和影响", "你如何补救", "学到了什么、之后怎么避免"},
       2});
}

void add_frequent_later_rounds(Rounds& r, const JobView& job) {
  const auto& t = job.title;
  add(r, 1,
      {"未来三到五年，你在" + t + "这条路上的规划是什么？",
       "稳定性与成长动机",
       {"给出分阶段的目标", "说明与岗位发展路径的关系", "讲正在做的准备"},
       2});
  add(r, 1,
      {"讲一次你在没有明确指引的情况下，主动推动" + (job.duties.empty() ? std::string("一件事") : duty_quote(job, 0)) +
           "落地的经历。",
       "主动性与推动力",
       {"当时为什么没有明确指引", "你如何定目标、拉资源", "最终结果和影响"},
       2});
  add(r, 1,
      {"如果你负责的" + (job.duties.empty() ? std::string("工作") : duty_quote(job, 1)) +
           "进度落后于计划，你会怎么处理？",
       "风险管理",
       {"先评估原因和影响", "及时同步相关人，给出调整方案", "事后复盘，改进流程"},
       2});
  add(r, 1,
      {"讲一次你用数据或事实说服别人接受你方案的经历，这在" + t + "的工作里很常见。",
       "影响力与逻辑表达",
       {"对方最初的顾虑是什么", "你拿出了哪些数据或事实", "最后的结果"},
       1});
  add(r, 1,
      {"你上一段经历中最有成就感的一件事是什么？它和" + t + "有什么关系？",
       "成就动机与岗位关联",
       {"讲一件具体的事，而不是泛泛的职责", "突出你本人的贡献和结果", "点明与" + t + "的关联"},
       1});
  add(r, 1,
      {"面对" + t + "工作中的压力和频繁变化，你通常怎么调整自己？",
       "抗压与适应",
       {"举一个压力很大的真实场景", "说明你的具体调整方法", "结果如何"},
       1});
  add(r, 1,
      {"讲一次你收到负面反馈的经历，你是怎么回应和改进的？",
       "接受反馈",
       {"反馈的内容和你最初的反应", "你做了哪些改变", "改变后的效果"},
       1});
  add(r, 1,
      {"你为什么考虑换工作（或为什么选择" + t + "这个方向）？",
       "求职动机",
       {"客观说明原因，不评价前雇主", "重点讲新机会与自身目标的契合"},
       1});
  add(r, 1,
      {"应聘" + t + "，你期望的薪资是多少？依据是什么？",
       "薪资预期",
       {"先了解薪资结构", "给出合理区间并说明依据", "表达可沟通的态度"},
       1});
  add(r, 1,
      {"你还有什么问题想问我们？",
       "求职诚意",
       {"准备两三个关于团队、业务或" + t + "成长路径的问题", "避免只问待遇和加班"},
       1});
  // More duty-specific stories for the next rounds.
  for (std::size_t i = 1; i < job.duties.size() && i < 5; ++i)
    add(r, 2,
        {"讲一次你在" + duty_quote(job, i) + "这类工作中做出超出预期成果的经历。",
         "业绩导向",
         {"说明原定目标", "你额外做了什么", "超出预期的结果和数据"},
         1});
}

Rounds frequent(const JobView& job, const SkillFit& fit) {
  Rounds r;
  add_frequent_first_round(r, job, fit);
  add_frequent_later_rounds(r, job);
  return r;
}

// Several wordings per skill; skill i starts at wording i, so one round asks each wording once.
void add_rotated(Rounds& r, std::size_t first, std::vector<Draft> wordings) {
  for (std::size_t k = 0; k < wordings.size(); ++k) add(r, k, std::move(wordings[(first + k) % wordings.size()]));
}

std::vector<Draft> business_skill(const std::string& s, const std::string& duty) {
  // Disciplines are asked which methods they apply, and other business skills what doing them well
  // takes.
  const auto method = is_discipline(s) ? "运用" + s + "时，你最看重哪几个关键方法？" : "做好" + s + "的关键是什么？";
  std::vector<Draft> w = {
      {"谈谈你对" + s + "的理解：" + method + "结合你做过的案例说明。",
       s + "的方法论与实践",
       {"先给出你的方法框架（两三个关键点）", "用一个亲手做过的案例说明怎么用", "给出结果数据和复盘"},
       3},
      {"在" + s + "相关的工作中你遇到过哪些典型问题？是怎么分析和解决的？",
       "问题分析与解决",
       {"说清问题现象和影响", "你的分析思路和依据", "解决办法和之后的预防"},
       2},
      {"你会用哪些指标衡量" + s + "的效果？指标不理想时你会怎么调整？",
       "数据意识",
       {"列出核心指标和辅助指标", "说明如何拆解原因", "举例说明你做过的调整"},
       2},
      {s + "方面你最近关注的行业案例或趋势是什么？对你有什么启发？",
       "行业敏感度",
       {"讲一个具体案例", "分析它成功或失败的原因", "说明你会怎么借鉴到这个岗位"},
       1},
  };
  // The duty-based question is inserted third. A skill with a matching duty then has five wordings
  // and spreads over five rounds instead of four.
  if (!duty.empty())
    w.insert(w.begin() + 2, {"结合岗位职责" + quoted(duty, 30) + "，如果由你来负责" + s + "，你会怎么制定方案？",
                             "方案制定与岗位结合",
                             {"明确目标和受众", "说明方案的关键动作和节奏", "说明衡量效果的指标"},
                             2});
  return w;
}

std::vector<Draft> technical_skill(const std::string& s, const std::string& duty) {
  std::vector<Draft> w = {
      {"请讲讲" + s + "的核心原理或关键方法，以及你在项目中是如何使用它的。",
       s + "的掌握深度",
       {"先讲清概念和关键点", "再结合一个真实项目说明用法", "说明效果和踩过的坑"},
       3},
      {"使用" + s + "时你遇到过哪些典型问题？是如何排查和解决的？",
       "问题定位与解决能力",
       {"现象：问题如何暴露", "分析与定位：用了什么方法和工具", "解决与预防：改了什么、如何避免再发生"},
       2},
      {s + "和同类方案相比有什么优缺点？什么情况下你不会选它？",
       "技术选型与权衡",
       {"列出对比对象", "从性能、成本、维护、团队熟悉度等维度比较", "给出你会放弃它的具体场景"},
       2},
      {"怎样判断一个用" + s + "做的方案是否做得好？你会看哪些指标？",
       "质量意识",
       {"给出可衡量的指标", "说明如何采集和监控", "举例说明你如何据此改进"},
       1},
  };
  if (!duty.empty())
    w.insert(w.begin() + 2, {"结合岗位职责" + quoted(duty, 30) + "，如果用" + s + "来做，你会怎么设计方案？",
                             "方案设计与岗位结合",
                             {"明确目标和约束", "说明方案的关键设计和理由", "说明风险和衡量效果的指标"},
                             2});
  return w;
}

Rounds professional(const JobView& job) {
  Rounds r;
  for (std::size_t i = 0; i < job.skills.size(); ++i) {
    const auto& s = job.skills[i];
    const auto duty = duty_for(s, job);
    // Skill i starts at wording i of its own list, so the round-0 questions of consecutive skills
    // use different wordings.
    add_rotated(r, i, is_technical(s) ? technical_skill(s, duty) : business_skill(s, duty));
  }
  for (std::size_t i = 0; i < job.requirements.size() && i < 5; ++i)
    add(r, 1 + i % 2,
        i % 2 == 0 ? Draft{"任职要求中提到" + quoted(job.requirements[i], 40) + "，请说明你在这方面的具体经验。",
                           "任职要求的符合程度",
                           {"对照要求逐条说明", "用真实经历和数据证明", "没有的经验如实说明并讲学习计划"},
                           2}
                   : Draft{"对照任职要求" + quoted(job.requirements[i], 40) + "，你目前达到了什么程度？还差在哪里？",
                           "自我评估",
                           {"先说你已经具备的部分，配一个例子", "坦诚说明差距", "讲清你打算怎么补上"},
                           2});
  // Duties carry the profession too, which matters most for jobs whose JD names few skills.
  for (std::size_t i = 0; i < job.duties.size() && i < 4; ++i) {
    const auto q = quoted(job.duties[i], 36);
    // Without skills, the duty questions start at round 0 with weight 3 and lead the batch. With
    // skills, they start at round 2 with weight 1, behind the skill questions.
    const std::size_t base = job.skills.empty() ? 0 : 2;
    const int weight = job.skills.empty() ? 3 : 1;
    std::vector<Draft> wordings = {
        {q + "这项工作，专业上做好的标准是什么？你会用哪些方法或工具？",
         "专业方法与标准",
         {"给出衡量标准", "说明你会用的方法、工具或流程", "结合经历说明效果"},
         weight},
        {"要做好" + q + "，你会重点看哪些数据指标？为什么？",
         "指标意识",
         {"列出两三个核心指标", "说明每个指标反映什么", "举例说明你如何据此调整"},
         weight},
        {"在" + q + "这项工作中，常见的错误有哪些？你会怎样避免？",
         "专业经验",
         {"举一个你见过或经历过的错误", "说明它的原因和影响", "讲你的预防做法"},
         weight},
    };
    // Rotated like the other wording lists: duty i puts wording (i + k) mod 3 in round base + k.
    for (std::size_t k = 0; k < wordings.size(); ++k) add(r, base + k, std::move(wordings[(i + k) % wordings.size()]));
  }
  add(r, 2,
      {"请介绍你在" + job.title + "方向最有代表性的一项专业成果。",
       "专业深度与成果",
       {"问题有多难", "你采用的专业方法", "最终成果和数据"},
       2});
  add(r, 3,
      {job.title + "工作中你认为最重要的专业能力是什么？你是如何培养的？",
       "专业认知",
       {"给出能力判断和理由", "结合学习和实践经历说明如何培养"},
       1});
  add(r, 3,
      {"做" + job.title + "，你会怎样衡量自己一个季度的工作成果？",
       "目标与衡量",
       {"给出两三个可衡量的目标", "说明怎么跟踪和复盘", "举一个你过去达成或没达成目标的例子"},
       1});
  return r;
}

// A question's wording: its text without what it quotes and without the job's own names.
std::string wording_of(std::string q, const JobView& job) {
  for (const auto& [open, close] : {std::pair<std::string, std::string>{"“", "”"}, {"「", "」"}})
    for (auto at = q.find(open); at != std::string::npos; at = q.find(open, at + open.size())) {
      const auto end = q.find(close, at + open.size());
      if (end == std::string::npos) break;
      // Only the quoted text is removed and both marks are kept. So "提到“负责支付”，" and "提到“负责结算”，"
      // reduce to the same wording.
      q.replace(at + open.size(), end - at - open.size(), "");
    }
  // Skill, title and company names become "·", so the same template filled with different skills
  // counts as one wording.
  for (const auto& s : job.skills) q = text::replace_all(q, s, "·");
  for (const auto& name : {job.title, job.company}) q = text::replace_all(q, name, "·");
  return q;
}

std::string guide(const Draft& d, const JobView& job, const ResumeView& resume) {
  // The guide is markdown with a numbered list of the draft's steps, followed by one line on which
  // example to use.
  std::string g = "**考察点**：" + d.focus + "\n**回答思路**：\n";
  for (std::size_t i = 0; i < d.steps.size(); ++i) g += std::to_string(i + 1) + ". " + d.steps[i] + "\n";
  std::vector<std::string> keys;
  for (const auto& s : job.skills)
    if (text::contains_keyword(d.content, s)) keys.push_back(s);
  // When the question names none of the job's skills, all of them are passed on for choosing the
  // experience.
  if (keys.empty()) keys = job.skills;
  // The question text goes along with the keys, and the returned pointer is null when no
  // experience fits, which falls back to asking for one's own example.
  if (const Experience* x = best_experience(resume, keys, d.content)) {
    g += "- 可以用简历中的" + x->kind + (x->name.empty() ? "" : "「" + x->name + "」") + "作为例子\n";
  } else {
    g += "- 请准备一段你自己的真实经历作为例子\n";
  }
  g += std::string(kOfflineTag) + "按岗位 JD 生成，请只讲自己真实的经历。";
  return g;
}

}  // namespace

Json questions_from_templates(const QuestionRequest& request) {
  const auto job = read_job(request.job);
  const auto resume = read_resume(request.resume);

  Rounds rounds;
  // Any category other than frequent or professional, including an empty one, gets the predicted
  // questions.
  if (request.category == "frequent")
    rounds = frequent(job, skill_fit(job, resume));
  else if (request.category == "professional")
    rounds = professional(job);
  else
    rounds = predicted(job, resume);

  std::set<std::string> seen;
  // Existing questions are trimmed before they enter seen, while new drafts are compared
  // untrimmed.
  for (const auto& e : texts_of(request.existing)) seen.insert(text::trim(e));
  // One wording per batch: a question whose wording the batch already used waits for a
  // second pass, taken only when the batch is still short.
  std::vector<const Draft*> picked, waiting;
  std::set<std::string> wordings;
  for (const auto& round : rounds)
    for (const auto& d : round) {
      // Repeats within the batch are dropped as well, since each accepted content is added to
      // seen.
      if (seen.count(d.content)) continue;
      seen.insert(d.content);
      (wordings.insert(wording_of(d.content, job)).second ? picked : waiting).push_back(&d);
    }
  // Waiting drafts come after all picked ones, so they are emitted only when the picked drafts
  // fall short of count.
  for (const auto* d : waiting) picked.push_back(d);
  Json questions = Json::array();
  for (const auto* d : picked) {
    // A count of zero or less gives an empty list.
    if (static_cast<int>(questions.size()) >= request.count) break;
    Json q = Json::object();
    q["content"] = d->content;
    q["answer_guide"] = guide(*d, job, resume);
    q["importance"] = d->importance;
    questions.push_back(std::move(q));
  }
  Json out = Json::object();
  out["questions"] = std::move(questions);
  return out;
}

}  // namespace lumora::ai::offline
