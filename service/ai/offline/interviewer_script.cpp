#include "ai/offline/interviewer_script.hpp"

#include "ai/offline/answer_features.hpp"
#include "ai/offline/resume_reading.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <optional>

namespace lumora::ai::offline {
namespace {

const std::string kClosing = "最后，你有什么想问我们的吗？";
const std::string kFarewell = "好的，今天的面试就到这里，感谢你的时间。你可以点击“结束面试”生成复盘报告。";
const std::string kAlreadyOver = "本次面试的问题已经全部结束，请点击“结束面试”查看复盘报告。";
const std::string kTimeUp = "时间差不多了。";

struct Position {
    int stage = -1;        // index in the plan of the last main question asked
    bool followed = false; // that question already had its follow-up
};

std::optional<int> planIndex(const std::vector<std::string>& plan, const std::string& content) {
    for (int i = static_cast<int>(plan.size()) - 1; i >= 0; --i) {
        const auto& q = plan[static_cast<std::size_t>(i)];
        if (content == q || (content.size() > q.size() && content.compare(content.size() - q.size(), q.size(), q) == 0))
            return i;
    }
    return std::nullopt;
}

Position positionOf(const std::vector<std::string>& plan, const Json& transcript) {
    Position pos;
    int assistant_turns = 0;
    bool matched_any = false;
    for (const auto& entry : transcript) {
        if (textAt(entry, "role") != "assistant") continue;
        ++assistant_turns;
        if (auto i = planIndex(plan, textAt(entry, "content"))) {
            pos = {*i, false};
            matched_any = true;
        } else {
            pos.followed = true;
        }
    }
    // A transcript written by another interviewer: count its questions.
    if (!matched_any && assistant_turns > 0) pos = {std::min(assistant_turns, static_cast<int>(plan.size())) - 1, false};
    return pos;
}

std::string followUp(const AnswerFeatures& f, int stage) {
    if (stage == 0) return "能再多介绍一些吗？比如你做过的与这个岗位最相关的一段经历，以及你擅长的技能。";
    if (f.length < 40) return "你的回答比较简短，能再具体一点吗？当时的背景是什么，你本人做了哪些事，结果如何？";
    if (!f.has_action) return "这件事中你本人具体做了哪些事情？请按先后顺序说一说。";
    return "这件事最后的结果怎么样？有没有可以量化的数据，或者你的复盘？";
}

bool thin(const AnswerFeatures& f) {
    return f.length < 40 || (f.star_parts < 2 && f.length < 80);
}

}  // namespace

std::vector<std::string> interviewPlan(const Json& job_in, const Json& resume_record) {
    const Json job = job_in.is_object() ? job_in : Json::object();
    const auto title = textAt(job, "title").empty() ? std::string("目标") : textAt(job, "title");
    const auto resume = readResume(resume_record);
    std::vector<std::string> plan;
    plan.push_back("你好，我是今天的 AI 面试官（离线模式）。欢迎参加「" + title + "」岗位的模拟面试。请先做一个简短的自我介绍。");

    const Experience* project = nullptr;
    for (const auto& x : resume.experiences)
        if (!x.name.empty() && (!project || (x.kind == "项目经历" && project->kind != "项目经历"))) project = &x;
    if (project)
        plan.push_back("你在简历中提到「" + project->name + "」，请具体讲讲你在其中的角色、遇到的最大挑战，以及最终的结果。");
    else
        plan.push_back("请分享一个你最有代表性的项目或实践经历：你负责什么，怎么做的，结果如何？");

    auto skills = textsOf(job.value("skills", Json::array()));
    if (skills.empty()) skills = findSkills(textAt(job, "jd_text"), 4);
    for (std::size_t i = 0; i < skills.size() && i < 2; ++i)
        plan.push_back("这个岗位要求" + skills[i] + "，请结合你的实际经历，讲讲你是如何使用" + skills[i] + "解决问题的。");
    if (skills.empty()) {
        const auto duties = textsOf(job.value("responsibilities", Json::array()));
        if (!duties.empty())
            plan.push_back("岗位职责中提到“" + text::truncateChars(duties.front(), 40) + "”，如果由你来负责，你会怎么做？");
    }
    plan.push_back("讲一次你和团队成员意见不一致、或者压力很大的经历，你是怎么处理的？");
    plan.push_back(kClosing);
    plan.push_back(kFarewell);
    return plan;
}

Json nextInterviewerTurn(const InterviewTurnInput& input) {
    const auto plan = interviewPlan(input.job, input.resume);
    const Json transcript = input.transcript.is_array() ? input.transcript : Json::array();
    const int closing = static_cast<int>(plan.size()) - 2;
    const int farewell = static_cast<int>(plan.size()) - 1;

    std::string answer;
    bool answered = false;
    if (!transcript.empty() && textAt(transcript.back(), "role") == "user") {
        answer = textAt(transcript.back(), "content");
        answered = true;
    }
    const auto pos = positionOf(plan, transcript);

    std::string content;
    if (pos.stage < 0) {
        content = plan.front();
    } else if (!answered) {
        content = plan[static_cast<std::size_t>(pos.stage)];  // ask again what is still open
    } else if (pos.stage >= farewell) {
        content = kAlreadyOver;
    } else {
        const auto f = measureAnswer(answer, {});
        if (!pos.followed && pos.stage < closing && thin(f)) {
            content = followUp(f, pos.stage);
        } else {
            int next = pos.stage + 1;
            const bool time_up = input.planned_minutes > 0 && input.elapsed_seconds >= input.planned_minutes * 60;
            if (time_up && next < closing) content = kTimeUp + plan[static_cast<std::size_t>(closing)];
            else content = plan[static_cast<std::size_t>(next)];
        }
    }
    Json out = Json::object();
    out["content"] = content;
    return out;
}

}  // namespace lumora::ai::offline
