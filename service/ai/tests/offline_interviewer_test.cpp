// The offline interviewer on realistic jobs and answers: it follows the job's gaps, follows up
// on answers without action or result, and never asks the same question twice.
#include "ai/offline/interview_coverage.hpp"
#include "ai/offline/interview_review.hpp"
#include "ai/offline/interviewer_script.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace lumora::ai {
namespace {

const Json kProductJob = {
    {"title", "高级产品经理"},
    {"company", "星河数智"},
    {"skills", {"SQL", "Axure", "数据分析"}},
    {"responsibilities", {"1. 负责企业协同 SaaS 产品的规划与路线图；", "2. 深入调研客户业务流程，输出需求文档与原型；"}},
};
const Json kProductResume = {{"parsed_data", {{"projects", Json::array({{{"name", "协同审批中心"}, {"content", "负责审批流程重构"}}})}}}};

// A job with duties only, as pasted from an operations post.
const Json kOperationsJob = {
    {"title", "用户运营"},
    {"responsibilities", {"策划线上社群活动，提升用户活跃与留存", "搭建用户分层体系，制定精细化运营策略"}},
};

const std::string kIntro = "我叫李明，做了五年 B 端产品，之前在一家 SaaS 公司负责协同办公产品。";
const std::string kSqlStory =
    "当时审批流失率很高，我用 SQL 拉了近三个月的流程数据，然后分析了每个节点的停留时长，发现加签环节最慢。"
    "我推动研发把加签改成并行，结果平均审批时长缩短了 40%。";
const std::string kVague = "这个项目挺有意思的，我在里面学到了很多东西，也认识了很多优秀的同事。";

struct Conversation {
    InterviewTurnInput input;
    explicit Conversation(const Json& job, const Json& resume = Json()) {
        input.job = job;
        input.resume = resume;
        input.transcript = Json::array();
    }
    std::string say(const std::string& answer, int elapsed = 60) {
        if (!answer.empty()) input.transcript.push_back({{"role", "user"}, {"content", answer}});
        input.elapsed_seconds = elapsed;
        auto content = offline::nextInterviewerTurn(input)["content"].get<std::string>();
        input.transcript.push_back({{"role", "assistant"}, {"content", content}});
        return content;
    }
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Interviewer, AsksAboutWhatTheAnswersHaveNotCovered) {
    Conversation run(kProductJob, kProductResume);
    EXPECT_TRUE(has(run.say(""), "自我介绍"));
    EXPECT_TRUE(has(run.say(kIntro), "协同审批中心"));  // the candidate's own project comes first
    // A complete story gets one deeper question on its own result, then the run moves on.
    const auto deeper = run.say(kSqlStory);
    EXPECT_TRUE(has(deeper, "40%")) << deeper;
    // The story covers SQL and data analysis: the next question is about the first gap.
    const auto next = run.say("是按改版前后各一个月的同类审批单对比的，最难的是说服客户接受流程变化。");
    EXPECT_TRUE(has(next, "Axure")) << next;
    EXPECT_FALSE(has(next, "SQL"));
    const auto gaps = offline::uncoveredPoints(kProductJob, run.input.transcript);
    EXPECT_EQ(std::set<std::string>(gaps.begin(), gaps.end()).count("SQL"), 0u);
    EXPECT_EQ(std::set<std::string>(gaps.begin(), gaps.end()).count("Axure"), 1u);
}

TEST(Interviewer, ProbesOnceOnWhatAnAnswerLeftOutQuotingIt) {
    Conversation run(kProductJob, kProductResume);
    run.say("");
    run.say(kIntro);
    const auto follow = run.say(kVague);
    EXPECT_TRUE(has(follow, "学到了很多东西")) << follow;  // the answer's own words
    EXPECT_TRUE(has(follow, "？")) << follow;
    // Still vague: no second probe on the same question, the run moves on to a gap.
    const auto next = run.say("就是正常做需求，配合大家把事情做完。");
    EXPECT_TRUE(has(next, "SQL")) << next;
    EXPECT_FALSE(has(next, "你说“就是正常做需求")) << next;
}

TEST(Interviewer, AsksAboutTheDutiesTheAnswersLeftOpen) {
    Conversation run(kOperationsJob);
    run.say("");
    run.say("我做了三年社群运营，负责过几个千人社群。");
    const auto story =
        "当时社群很冷清，我先做了用户访谈，然后策划了每周打卡活动并设置积分奖励，结果周活跃提升了 35%，留存也提高了。";
    // The story spoke to the first duty (activities, activity, retention): it is never asked,
    // the second duty is.
    std::vector<std::string> next;
    for (int i = 0; i < 5; ++i) next.push_back(run.say(story));
    bool second_duty = false;
    for (const auto& q : next) {
        EXPECT_FALSE(has(q, "社群活动")) << q;
        second_duty |= has(q, "用户分层");
    }
    EXPECT_TRUE(second_duty);
}

TEST(Interviewer, NeverRepeatsAQuestionAndEndsTheRun) {
    for (const Json* job : {&kProductJob, &kOperationsJob}) {
        Conversation run(*job, kProductResume);
        std::set<std::string> seen;
        std::string turn = run.say("");
        for (int i = 0; i < 30 && !has(turn, "感谢你的时间"); ++i) {
            EXPECT_TRUE(seen.insert(turn).second) << "asked twice: " << turn;
            turn = run.say(i % 2 == 0 ? kVague : "我觉得还可以吧。");
        }
        EXPECT_TRUE(has(turn, "感谢你的时间"));
        EXPECT_LE(seen.size(), 18u);  // a run of vague answers still ends
        EXPECT_TRUE(has(run.say("还有一个问题"), "已经全部结束"));
    }
}

TEST(Interviewer, GoesToTheClosingWhenTimeIsUp) {
    Conversation run(kProductJob, kProductResume);
    run.say("");
    const auto turn = run.say(kSqlStory, 20 * 60);
    EXPECT_TRUE(has(turn, "时间差不多了"));
    EXPECT_TRUE(has(turn, "你有什么想问我们的吗"));
    EXPECT_TRUE(has(run.say("没有问题了，谢谢。", 20 * 60 + 30), "感谢你的时间"));
}

TEST(InterviewCoverage, SkillsByMatchKeywordsAndDutiesByTheirWords) {
    const auto points = offline::jobPoints(kProductJob);
    ASSERT_GE(points.size(), 5u);
    EXPECT_EQ(points[0].name, "SQL");
    EXPECT_FALSE(points[0].duty);
    EXPECT_TRUE(points.back().duty);
    EXPECT_EQ(points[3].name, "负责企业协同 SaaS 产品的规划与路线图");  // numbering and final mark removed

    EXPECT_TRUE(offline::answersCover({"SQL", false}, "平时用 MySQL 写查询"));  // an implying tool counts
    EXPECT_FALSE(offline::answersCover({"SQL", false}, "我不太写代码"));
    EXPECT_TRUE(offline::answersCover(points[4], "我经常调研客户的业务流程，再写需求文档和原型"));
    EXPECT_FALSE(offline::answersCover(points[4], "我主要做数据报表"));
    // The interviewer's own words are not the candidate's coverage.
    const Json transcript = {{{"role", "assistant"}, {"content", "这个岗位要求SQL，请讲讲。"}}, {{"role", "user"}, {"content", "没用过。"}}};
    EXPECT_EQ(offline::uncoveredPoints(kProductJob, transcript).front(), "SQL");
}

TEST(InterviewCoverage, TheReviewListsThePointsLeftOpen) {
    const Json transcript = {{{"role", "assistant"}, {"content", "请讲讲你的项目。"}}, {{"role", "user"}, {"content", kSqlStory}}};
    const auto review = offline::reviewByRules(kProductJob, transcript, 600)["review"];
    const auto open = review["uncovered_points"].get<std::vector<std::string>>();
    EXPECT_EQ(open, offline::uncoveredPoints(kProductJob, transcript));
    EXPECT_EQ(std::set<std::string>(open.begin(), open.end()).count("Axure"), 1u);
    EXPECT_EQ(std::set<std::string>(open.begin(), open.end()).count("SQL"), 0u);
    bool listed = false;
    for (const auto& line : review["improvements"]) listed |= has(line.get<std::string>(), "尚未谈到的岗位要点") && has(line.get<std::string>(), "Axure");
    EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace lumora::ai
