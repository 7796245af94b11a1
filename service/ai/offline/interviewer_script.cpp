#include "ai/offline/interviewer_script.hpp"

#include "ai/offline/answer_features.hpp"
#include "ai/offline/interview_coverage.hpp"
#include "ai/offline/resume_reading.hpp"
#include "ai/text/utf8.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace lumora::ai::offline {
namespace {

const std::string kClosing = "最后，你有什么想问我们的吗？";
const std::string kFarewell = "好的，今天的面试就到这里，感谢你的时间。你可以点击“结束面试”生成复盘报告。";
const std::string kAlreadyOver = "本次面试的问题已经全部结束，请点击“结束面试”查看复盘报告。";
const std::string kTimeUp = "时间差不多了。";
const std::string kBehavioural = "讲一次你和团队成员意见不一致、或者压力很大的经历，你是怎么处理的？";
const std::string kIntroMore = "能再多介绍一些吗？比如你做过的与这个岗位最相关的一段经历，以及你擅长的技能。";
// Gap questions per run; the job's other gaps go to the review.
constexpr int kMaxGapQuestions = 4;
// A self-introduction shorter than this gets one request for more.
constexpr std::size_t kThinIntro = 20;

enum class Kind { Intro, Project, Point, Behavioural, Closing, Farewell, FollowUp, Foreign };

struct Question {
    Kind kind;
    std::string text;
    std::string topic;  // what a follow-up refers to; empty when nothing specific
};

std::string pointQuestion(const JobPoint& p) {
    if (p.duty) return "岗位职责中提到“" + p.name + "”，你做过类似的工作吗？请结合一个具体的例子讲讲。";
    return "这个岗位要求" + p.name + "，请结合你的实际经历，讲讲你在" + p.name + "方面做过的一件具体的事。";
}

std::string followUpOn(const std::string& topic) {
    if (topic.empty()) return kActionResultFollowUp;
    return "关于" + topic + "，" + kActionResultFollowUp;
}

struct Script {
    Question intro;
    Question project;
    std::vector<std::pair<JobPoint, Question>> points;
};

Script scriptFor(const Json& job, const Json& resume_record) {
    Script s;
    const auto title = textAt(job, "title").empty() ? std::string("目标") : textAt(job, "title");
    s.intro = {Kind::Intro, "你好，我是今天的 AI 面试官（离线模式）。欢迎参加「" + title + "」岗位的模拟面试。请先做一个简短的自我介绍。", ""};

    const auto resume = readResume(resume_record);
    const Experience* project = nullptr;
    for (const auto& x : resume.experiences)
        if (!x.name.empty() && (!project || (x.kind == "项目经历" && project->kind != "项目经历"))) project = &x;
    if (project)
        s.project = {Kind::Project, "你在简历中提到「" + project->name + "」，请具体讲讲你在其中的角色、遇到的最大挑战，以及最终的结果。",
                     "「" + project->name + "」"};
    else
        s.project = {Kind::Project, "请分享一个你最有代表性的项目或实践经历：你负责什么，怎么做的，结果如何？", "这段经历"};

    for (const auto& p : jobPoints(job))
        s.points.push_back({p, {Kind::Point, pointQuestion(p), p.duty ? "“" + p.name + "”" : p.name}});
    return s;
}

// What kind of question an earlier interviewer turn was; the time-up prefix is not part of it.
Question classify(const Script& s, const std::string& content) {
    auto is = [&](const std::string& q) {
        return content == q || (content.size() > q.size() && content.compare(content.size() - q.size(), q.size(), q) == 0);
    };
    if (is(s.intro.text)) return s.intro;
    if (is(s.project.text)) return s.project;
    for (const auto& [p, q] : s.points)
        if (is(q.text)) return q;
    if (is(kBehavioural)) return {Kind::Behavioural, kBehavioural, ""};
    if (is(kClosing)) return {Kind::Closing, kClosing, ""};
    if (is(kFarewell) || is(kAlreadyOver)) return {Kind::Farewell, content, ""};
    if (is(kIntroMore) || text::contains(content, kActionResultFollowUp)) return {Kind::FollowUp, content, ""};
    return {Kind::Foreign, content, ""};
}

// Spoken answers name their actions in the first person more often than with the written
// STAR markers ("我用 SQL 拉了数据", "我把流程拆成三步").
const std::vector<std::string_view> kSpokenAction = {"我用", "我写", "我把", "我带", "我主导", "我牵头", "我设计", "我开发",
                                                    "我调研", "我整理", "我分析", "我推动", "我重构", "我搭", "我拆",
                                                    "我们用", "我先"};
const std::vector<std::string_view> kSpokenResult = {"效果", "达成", "达到", "完成了", "翻了", "倍", "节约", "好评", "解决了"};

bool namesActionAndResult(const std::string& answer) {
    const auto f = measureAnswer(answer, {});
    const bool action = f.has_action || text::containsAny(answer, kSpokenAction);
    const bool result = f.has_result || text::containsAny(answer, kSpokenResult);
    return action && result;
}

}  // namespace

Json nextInterviewerTurn(const InterviewTurnInput& input) {
    const Json job = input.job.is_object() ? input.job : Json::object();
    const Json transcript = input.transcript.is_array() ? input.transcript : Json::array();
    const auto script = scriptFor(job, input.resume);

    std::set<std::string> asked;
    std::optional<Question> last;
    bool after_farewell = false, closing_asked = false;
    int gap_questions = 0;
    for (const auto& entry : transcript) {
        if (textAt(entry, "role") != "assistant") continue;
        const auto content = textAt(entry, "content");
        asked.insert(content);
        auto q = classify(script, content);
        if (q.kind == Kind::Point) ++gap_questions;
        if (q.kind == Kind::Closing || text::contains(content, kClosing)) closing_asked = true;
        if (q.kind == Kind::Farewell) after_farewell = true;
        asked.insert(q.text);
        last = std::move(q);
    }
    std::string answer;
    if (!transcript.empty() && textAt(transcript.back(), "role") == "user") answer = textAt(transcript.back(), "content");

    auto turn = [](std::string content) {
        Json out = Json::object();
        out["content"] = std::move(content);
        return out;
    };
    auto fresh = [&](const std::string& q) { return !asked.count(q); };

    if (!last) return turn(script.intro.text);
    if (after_farewell) return turn(kAlreadyOver);
    if (answer.empty()) return turn(last->text);  // nothing new to answer: the open question stands
    if (closing_asked) return turn(kFarewell);

    // One follow-up per question: on a thin self-introduction, or on an answer to a
    // question about experience that names no action or no result.
    if (last->kind == Kind::Intro && text::charCount(answer) < kThinIntro && fresh(kIntroMore)) return turn(kIntroMore);
    const bool about_experience = last->kind == Kind::Project || last->kind == Kind::Point ||
                                  last->kind == Kind::Behavioural || last->kind == Kind::Foreign;
    if (about_experience && !namesActionAndResult(answer)) {
        const auto follow = followUpOn(last->topic);
        if (fresh(follow)) return turn(follow);
    }

    const bool time_up = input.planned_minutes > 0 && input.elapsed_seconds >= input.planned_minutes * 60;
    if (time_up) return turn(kTimeUp + kClosing);

    if (fresh(script.project.text)) return turn(script.project.text);
    if (gap_questions < kMaxGapQuestions) {
        const auto answers = candidateAnswers(transcript);
        for (const auto& [point, question] : script.points)
            if (fresh(question.text) && !answersCover(point, answers)) return turn(question.text);
    }
    if (fresh(kBehavioural)) return turn(kBehavioural);
    return turn(kClosing);
}

}  // namespace lumora::ai::offline
