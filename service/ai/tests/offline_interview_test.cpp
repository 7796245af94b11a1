// The scripted interviewer and the review computed from its transcript.
#include "ai/offline/interview_review.hpp"
#include "ai/offline/interviewer_script.hpp"

#include <gtest/gtest.h>

namespace lumora::ai {
namespace {

const Json kJob = {{"title", "前端开发工程师"}, {"skills", {"React", "TypeScript"}}};
const Json kProjects = Json::array({{{"name", "低代码平台"}, {"content", "负责表单引擎开发"}}});
const Json kResume = {{"parsed_data", {{"projects", kProjects}}}};

const std::string kGood =
    "当时我们团队要在两个月内上线低代码平台，我负责表单引擎。首先我用React和TypeScript设计了组件协议，"
    "然后把渲染拆成可插拔的模块，最后和后端约定了校验规则。结果表单开发效率提升了60%，上线后支撑了30多个业务。";

struct Run {
    InterviewTurnInput input;
    std::string say(const std::string& answer, int elapsed = 60) {
        if (!answer.empty()) input.transcript.push_back({{"role", "user"}, {"content", answer}});
        input.elapsed_seconds = elapsed;
        const auto content = offline::nextInterviewerTurn(input)["content"].get<std::string>();
        input.transcript.push_back({{"role", "assistant"}, {"content", content}});
        return content;
    }
};

Run newRun() {
    Run r;
    r.input.job = kJob;
    r.input.resume = kResume;
    r.input.transcript = Json::array();
    return r;
}

TEST(Interviewer, WalksThePlanAndFollowsUpOnceOnThinAnswers) {
    auto run = newRun();
    const auto plan = offline::interviewPlan(kJob, kResume);
    ASSERT_EQ(plan.size(), 7u);  // intro, project, two skills, behavioural, closing, farewell

    EXPECT_EQ(run.say(""), plan[0]);
    EXPECT_NE(plan[0].find("自我介绍"), std::string::npos);
    EXPECT_NE(plan[0].find("离线"), std::string::npos);

    const auto follow = run.say("我是小王。");  // thin: one follow-up
    EXPECT_NE(follow, plan[1]);
    EXPECT_EQ(run.say("我是小王，做前端。"), plan[1]);  // still thin, but only one follow-up per question
    EXPECT_NE(plan[1].find("低代码平台"), std::string::npos);

    EXPECT_EQ(run.say(kGood), plan[2]);
    EXPECT_NE(plan[2].find("React"), std::string::npos);
    EXPECT_EQ(run.say(kGood), plan[3]);
    EXPECT_EQ(run.say(kGood), plan[4]);
    EXPECT_EQ(run.say(kGood), plan[5]);
    EXPECT_EQ(run.say("团队现在最大的挑战是什么？"), plan[6]);  // questions to the interviewer need no follow-up
    EXPECT_NE(run.say(kGood).find("已经全部结束"), std::string::npos);
}

TEST(Interviewer, GoesToTheClosingWhenTimeIsUp) {
    auto run = newRun();
    run.say("");
    const auto closing = offline::interviewPlan(kJob, kResume)[5];
    const auto turn = run.say(kGood, 20 * 60);
    EXPECT_NE(turn.find(closing), std::string::npos);
    EXPECT_NE(turn.find("时间差不多了"), std::string::npos);
    // The plan position survives the jump: the next answer ends the interview.
    EXPECT_NE(run.say("没有问题了，谢谢。", 20 * 60 + 30).find("感谢你的时间"), std::string::npos);
}

TEST(Review, FiveDimensionsAndScoresFollowTheAnswers) {
    auto transcript_of = [](const std::vector<std::string>& answers) {
        Json t = Json::array();
        for (const auto& a : answers) {
            t.push_back({{"role", "assistant"}, {"content", "请回答。"}});
            t.push_back({{"role", "user"}, {"content", a}});
        }
        return t;
    };
    const Json weak = offline::reviewByRules(kJob, transcript_of({"还行。", "做过一点。"}), 120);
    const Json strong = offline::reviewByRules(kJob, transcript_of({kGood, kGood, kGood}), 900);
    for (const Json* r : {&weak, &strong}) {
        ASSERT_EQ((*r)["review"]["dimensions"].size(), 5u);
        for (const char* key : {"summary", "highlights", "improvements"}) EXPECT_TRUE((*r)["review"].contains(key));
        EXPECT_EQ((*r)["review"]["summary"].get<std::string>().rfind("离线评估", 0), 0u);
    }
    EXPECT_GT(strong["score"].get<int>(), weak["score"].get<int>() + 25);

    const Json none = offline::reviewByRules(kJob, Json::array(), 0);
    EXPECT_EQ(none["score"], 0);
    EXPECT_EQ(none["review"]["dimensions"].size(), 5u);
}

}  // namespace
}  // namespace lumora::ai
