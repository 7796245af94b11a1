#include "ai/offline/smart_answer.hpp"

#include "ai/offline/offline_mark.hpp"
#include "ai/offline/resume_reading.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

namespace lumora::ai::offline {
namespace {

std::string joinList(const std::vector<std::string>& items, std::size_t limit = 5) {
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < limit; ++i) out += (i ? "、" : "") + items[i];
    return out;
}

struct Fit {
    std::vector<std::string> covered, missing;
};

Fit skillFit(const Json& job, const ResumeView& resume) {
    auto skills = textsOf(job.value("skills", Json::array()));
    if (skills.empty()) skills = findSkills(textAt(job, "jd_text"), 8);
    Fit f;
    for (const auto& s : skills) (text::containsKeyword(resume.text, s) ? f.covered : f.missing).push_back(s);
    return f;
}

std::string selfIntroduction(const std::string& title, const ResumeView& r, const Fit& fit) {
    const auto name = textAt(r.profile, "name");
    std::string a = "### 自我介绍草稿（按简历内容整理）\n";
    a += "面试官您好，我是" + (name.empty() ? std::string("（姓名）") : name) + "。";
    if (!r.education.empty()) a += "我毕业于" + r.education.front() + "。";
    a += "\n";
    int n = 0;
    for (const auto& x : r.experiences) {
        if (n == 2) break;
        if (x.name.empty()) continue;
        a += "- " + x.kind + "：在「" + x.name + "」" + (x.role.empty() ? "" : "担任" + x.role) +
             (x.content.empty() ? "（请补充一句最有代表性的成果）" : "，" + text::truncateChars(text::sentences(x.content).front(), 40)) + "\n";
        ++n;
    }
    if (n == 0) a += "- （简历中还没有可引用的经历，请补充一段与岗位相关的实习或项目）\n";
    if (!fit.covered.empty()) a += "- 与岗位相关的技能：" + joinList(fit.covered) + "\n";
    a += "最后用一句话说明为什么想做「" + title + "」，控制在 1–2 分钟。\n";
    return a;
}

std::string projectFollowUps(const Fit& fit, const ResumeView& r) {
    std::string a = "### 面试官可能追问的项目问题\n";
    int n = 0;
    for (const auto& x : r.experiences) {
        if (n == 3) break;
        const auto label = x.name.empty() ? x.kind : x.name;
        a += "- 「" + label + "」中你具体负责哪一部分？最大的难点是什么？\n";
        a += "- 「" + label + "」的成果如何衡量？有哪些数据？\n";
        ++n;
    }
    for (const auto& s : fit.missing) {
        if (n++ >= 5) break;
        a += "- JD 要求" + s + "，简历中没有体现：如果被问到，如实说明掌握程度和学习计划。\n";
    }
    if (n == 0) a += "- 简历中暂无项目经历，面试官很可能追问你的实践经验，建议先补充简历。\n";
    return a;
}

std::string guidance(std::string_view q) {
    if (text::containsAny(q, {"优点", "缺点", "优势", "不足"}))
        return "### 回答思路\n- 优点：选一个与岗位直接相关的能力，配一个真实例子\n- 不足：真实、不致命，并说明正在改进的具体做法\n";
    if (text::containsAny(q, {"薪资", "工资", "待遇", "期望薪"}))
        return "### 回答思路\n- 先了解岗位职级与薪资结构\n- 给出参考市场行情的合理区间，并说明依据\n- 表达对整体机会的重视和可沟通的态度\n";
    if (text::containsAny(q, {"为什么", "动机", "离职", "跳槽", "规划"}))
        return "### 回答思路\n- 从行业、公司、岗位三个层面说明选择理由\n- 客观描述过去的选择，不评价前雇主\n- 给出与岗位发展一致的阶段目标\n";
    return "### 回答思路\n按 STAR 结构回答：情境—任务—行动—结果，每部分一到两句，结果尽量用真实数据说明。\n";
}

}  // namespace

Json smartAnswerByRules(const Json& job_in, const Json& resume_record, std::string_view question, const Json& history) {
    const Json job = job_in.is_object() ? job_in : Json::object();
    const auto resume = readResume(resume_record);
    const auto fit = skillFit(job, resume);
    const auto title = textAt(job, "title").empty() ? std::string("目标岗位") : textAt(job, "title");

    std::string a;
    if (history.is_array() && !history.empty()) a += "接着我们前面的讨论：\n\n";
    if (text::containsAny(question, {"自我介绍", "介绍一下自己", "介绍自己"})) a += selfIntroduction(title, resume, fit);
    else if (text::containsAny(question, {"项目", "追问", "经历", "深挖"})) a += projectFollowUps(fit, resume);
    else a += guidance(question);

    a += "\n### 岗位与简历对照\n";
    a += fit.covered.empty() ? "- 简历中暂未体现 JD 的技能关键词\n" : "- 已体现：" + joinList(fit.covered) + "\n";
    if (!fit.missing.empty()) a += "- 未体现：" + joinList(fit.missing) + "（只在确有经验时提及）\n";
    a += "\n" + std::string(kOfflineTag) + "以上内容由离线规则根据岗位 JD 和你的简历整理，不会编造简历中没有的经历。";

    Json out = Json::object();
    out["answer"] = a;
    return out;
}

}  // namespace lumora::ai::offline
