#include "ai/offline/question_templates.hpp"

#include "ai/offline/offline_mark.hpp"
#include "ai/offline/resume_reading.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <algorithm>
#include <set>

namespace lumora::ai::offline {
namespace {

struct Draft {
    std::string content;
    std::string focus;   // 考察点
    std::string outline; // how to answer
    int importance;
};

std::vector<Draft> predicted(const Json& job, const std::vector<std::string>& skills, const ResumeView& resume) {
    const auto title = textAt(job, "title").empty() ? std::string("该岗位") : textAt(job, "title");
    const auto company = textAt(job, "company");
    std::vector<Draft> out;
    for (const auto& duty : textsOf(job.value("responsibilities", Json::array())))
        out.push_back({"岗位职责中提到“" + text::truncateChars(duty, 40) + "”，请结合你的经历谈谈你会如何做好这项工作？",
                       "对核心职责的理解与可迁移经验", "先复述你对职责的理解，再用一段真实经历说明做法和结果，最后讲入职后的计划", 3});
    for (const auto& x : resume.experiences)
        if (!x.name.empty())
            out.push_back({"你在简历中写到“" + text::truncateChars(x.name, 20) + "”，这段" + x.kind +
                               "中你最有成就感的一件事是什么？它和" + title + "有什么关系？",
                           "经历真实性与岗位关联", "用 STAR 结构讲一件具体的事，结尾点明与目标岗位的关联", 3});
    for (const auto& skill : skills)
        out.push_back({"这个岗位看重" + skill + "，请讲一个你在真实工作或项目中使用" + skill + "解决问题的例子。",
                       skill + " 的实际应用", "说明场景、你用 " + skill + " 做了什么、遇到的难点和量化结果", 2});
    out.push_back({"为什么想应聘" + (company.empty() ? std::string() : company + "的") + title + "？你对这个岗位的理解是什么？",
                   "求职动机与岗位认知", "从行业、公司、岗位三个层面说明动机，结合自己的经历和能力说明匹配点", 2});
    out.push_back({"如果你入职" + title + "，前三个月会如何开展工作？", "计划能力与岗位理解",
                   "分阶段说明：熟悉业务与团队、承接具体任务、形成可衡量的产出", 2});
    return out;
}

std::vector<Draft> frequent(const Json& job) {
    const auto title = textAt(job, "title").empty() ? std::string("这个岗位") : textAt(job, "title");
    return {
        {"请做一个 1–2 分钟的自我介绍。", "表达能力与经历提炼", "按“我是谁—做过什么—擅长什么—为什么适合" + title + "”的顺序，只讲与岗位相关的经历", 3},
        {"讲一次你遇到的最大挑战，你是如何克服的？", "抗压能力与解决问题", "用 STAR 结构，重点讲你的行动和复盘", 3},
        {"讲一次你和同事或上级意见不一致的经历，你是怎么处理的？", "沟通与协作", "说明分歧点、你如何沟通、最终结果和收获，避免指责他人", 2},
        {"你最大的优点和不足分别是什么？", "自我认知", "优点配一个真实例子；不足要真实且说明正在改进的做法", 2},
        {"未来三到五年你的职业规划是什么？", "稳定性与成长动机", "结合" + title + "的发展路径，说明阶段目标和正在做的准备", 2},
        {"你为什么考虑换工作（或选择这个方向）？", "求职动机", "客观说明原因，重点讲新机会与自身目标的契合", 2},
        {"当多项任务同时到期时，你如何安排优先级？", "时间管理", "说明判断依据（紧急程度、影响面），举一个真实例子", 1},
        {"讲一次你主动学习新技能并用到工作中的经历。", "学习能力", "说明学习动机、方法、应用场景与效果", 1},
        {"你期望的薪资是多少？依据是什么？", "薪资预期", "给出合理区间，依据市场行情与自身能力，表达可沟通的态度", 1},
        {"你还有什么问题想问我们？", "求职诚意", "准备 2–3 个关于团队、业务或成长的问题，避免只问待遇", 1},
    };
}

std::vector<Draft> professional(const Json& job, const std::vector<std::string>& skills) {
    std::vector<Draft> out;
    for (const auto& skill : skills) {
        out.push_back({"请讲讲" + skill + "的核心原理或关键方法，以及你在项目中是如何使用它的。", skill + " 的掌握深度",
                       "先讲清概念与关键点，再结合一个真实项目说明用法和效果", 3});
        out.push_back({"使用" + skill + "时你遇到过哪些典型问题？是如何排查和解决的？", "问题定位与解决能力",
                       "按“现象—分析—定位—解决—预防”的顺序说明", 2});
    }
    for (const auto& req : textsOf(job.value("requirements", Json::array())))
        out.push_back({"任职要求中提到“" + text::truncateChars(req, 40) + "”，请说明你在这方面的具体经验。",
                       "任职要求的符合程度", "对照要求逐条说明，用真实经历和数据证明，没有的经验如实说明并讲学习计划", 2});
    for (const auto& skill : skills)
        out.push_back({"如果要你评估一个基于" + skill + "的方案，你会从哪些维度判断它的优劣？", "方案评估与权衡",
                       "从目标、成本、风险、可维护性等维度展开，举例说明取舍", 1});
    const auto title = textAt(job, "title").empty() ? std::string("目标岗位") : textAt(job, "title");
    out.push_back({"请介绍你在" + title + "方向最有代表性的一项专业成果。", "专业深度与成果",
                   "说明问题难度、你采用的专业方法、最终成果和数据", 2});
    out.push_back({title + "工作中你认为最重要的专业能力是什么？你是如何培养的？", "专业认知",
                   "给出能力判断，结合学习和实践经历说明如何培养", 1});
    out.push_back({"请讲一个你用专业方法解决复杂问题的例子。", "分析与解决复杂问题",
                   "拆解问题、说明方法选择的理由、给出结果与复盘", 1});
    return out;
}

std::string guide(const Draft& d) {
    return "**考察点**：" + d.focus + "\n**回答思路**：" + d.outline +
           "\n- 情境：交代背景\n- 任务：说明目标\n- 行动：讲清你本人的做法\n- 结果：给出真实、可量化的结果\n" + kOfflineTag +
           "题库模板生成，请只讲自己真实的经历。";
}

}  // namespace

Json questionsFromTemplates(const QuestionRequest& request) {
    const auto& job = request.job.is_object() ? request.job : Json::object();
    auto skills = textsOf(job.value("skills", Json::array()));
    if (skills.empty()) skills = findSkills(textAt(job, "jd_text"), 8);
    const auto resume = readResume(request.resume);

    std::vector<Draft> drafts;
    if (request.category == "frequent") drafts = frequent(job);
    else if (request.category == "professional") drafts = professional(job, skills);
    else drafts = predicted(job, skills, resume);

    std::set<std::string> seen;
    for (const auto& e : textsOf(request.existing)) seen.insert(e);
    Json questions = Json::array();
    for (const auto& d : drafts) {
        if (static_cast<int>(questions.size()) >= request.count) break;
        if (!seen.insert(d.content).second) continue;
        Json q = Json::object();
        q["content"] = d.content;
        q["answer_guide"] = guide(d);
        q["importance"] = d.importance;
        questions.push_back(std::move(q));
    }
    Json out = Json::object();
    out["questions"] = std::move(questions);
    return out;
}

}  // namespace lumora::ai::offline
