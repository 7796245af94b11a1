// The offline interviewer on realistic jobs and answers: it follows the job's gaps, follows up
// on answers without action or result, and never asks the same question twice.
#include "ai/offline/candidate_turns.hpp"
#include "ai/offline/interview_coverage.hpp"
#include "ai/offline/interview_review.hpp"
#include "ai/offline/interviewer_script.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace lumora::ai {
namespace {

const Json kProductJob = {
    {"title", "高级产品经理"},
    {"company", "星河数智"},
    {"skills", {"SQL", "Axure", "数据分析"}},
    {"responsibilities",
     {"1. 负责企业协同 SaaS 产品的规划与路线图；", "2. 深入调研客户业务流程，输出需求文档与原型；"}},
};
const Json kProductResume = {
    {"parsed_data", {{"projects", Json::array({{{"name", "协同审批中心"}, {"content", "负责审批流程重构"}}})}}}};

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
    auto content = offline::next_interviewer_turn(input)["content"].get<std::string>();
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
  const auto gaps = offline::uncovered_points(kProductJob, run.input.transcript);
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
  const auto points = offline::job_points(kProductJob);
  ASSERT_GE(points.size(), 5u);
  EXPECT_EQ(points[0].name, "SQL");
  EXPECT_FALSE(points[0].duty);
  EXPECT_TRUE(points.back().duty);
  EXPECT_EQ(points[3].name, "负责企业协同 SaaS 产品的规划与路线图");  // numbering and final mark removed

  EXPECT_TRUE(offline::answers_cover({"SQL", false}, "平时用 MySQL 写查询"));  // an implying tool counts
  EXPECT_FALSE(offline::answers_cover({"SQL", false}, "我不太写代码"));
  EXPECT_TRUE(offline::answers_cover(points[4], "我经常调研客户的业务流程，再写需求文档和原型"));
  EXPECT_FALSE(offline::answers_cover(points[4], "我主要做数据报表"));
  // The interviewer's own words are not the candidate's coverage.
  const Json transcript = {{{"role", "assistant"}, {"content", "这个岗位要求SQL，请讲讲。"}},
                           {{"role", "user"}, {"content", "没用过。"}}};
  EXPECT_EQ(offline::uncovered_points(kProductJob, transcript).front(), "SQL");
}

TEST(InterviewCoverage, TheReviewListsThePointsLeftOpen) {
  const Json transcript = {{{"role", "assistant"}, {"content", "请讲讲你的项目。"}},
                           {{"role", "user"}, {"content", kSqlStory}}};
  const auto review = offline::review_by_rules(kProductJob, transcript, 600)["review"];
  const auto open = review["uncovered_points"].get<std::vector<std::string>>();
  EXPECT_EQ(open, offline::uncovered_points(kProductJob, transcript));
  EXPECT_EQ(std::set<std::string>(open.begin(), open.end()).count("Axure"), 1u);
  EXPECT_EQ(std::set<std::string>(open.begin(), open.end()).count("SQL"), 0u);
  bool listed = false;
  for (const auto& line : review["improvements"])
    listed |= has(line.get<std::string>(), "尚未谈到的岗位要点") && has(line.get<std::string>(), "Axure");
  EXPECT_TRUE(listed);
}

// ---- Reading the candidate's turn ------------------------------------------------------------

struct TurnCase {
  const char* turn;
  offline::TurnKind kind;
};

TEST(CandidateTurns, TellAnswersFromQuestionsRepeatsRefusalsAndClosingTalk) {
  using K = offline::TurnKind;
  for (const auto& c : std::vector<TurnCase>{
           {"请问咱们团队现在有多少人？", K::question_back},
           {"想问一下这个岗位后续的晋升路径是怎样的？", K::question_back},
           {"没太听清，可以再说一遍吗？", K::repeat_request},
           {"不好意思，能再说一遍问题吗？", K::repeat_request},
           {"好的，谢谢。", K::closing},
           {"没有问题了，谢谢面试官。", K::closing},
           {"这个我不太了解。", K::refusal},
           {"Kafka没怎么用过，不太清楚。", K::refusal},
           {"回款这块不太清楚，之前都是财务在管。", K::refusal},
           {"没用过 Axure，不过我用墨刀画过原型。", K::answer},
           {"主要是做模型。", K::answer},
           {"是的。", K::answer},
           {"为什么要改？因为审批太慢，客户投诉很多，我就牵头把流程改成了并行，平均时长缩短了一半。", K::answer},
           {"   ", K::empty},
       })
    EXPECT_EQ(offline::classify_turn(c.turn), c.kind) << c.turn;
  EXPECT_TRUE(offline::has_substance(kSqlStory));
  EXPECT_TRUE(offline::has_substance("我用 SQL 拉了三个月的数据。"));
  EXPECT_FALSE(offline::has_substance("主要是做模型。"));
}

// ---- Choosing the move -----------------------------------------------------------------------

// A run up to the point where the project question is open.
Conversation at_project_question() {
  Conversation run(kProductJob, kProductResume);
  run.say("");
  run.say(kIntro);
  return run;
}

TEST(Interviewer, AnswersWhatTheCandidateSaysInsteadOfAskingOn) {
  const std::string project_question = at_project_question().input.transcript.back()["content"];
  ASSERT_TRUE(has(project_question, "协同审批中心"));
  struct Move {
    const char* turn;
    std::vector<std::string> must;      // all appear in the reply
    std::vector<std::string> must_not;  // none appears
  };
  for (const auto& m : std::vector<Move>{
           // A question back is deferred and the open question asked again.
           {"请问咱们团队现在有多少人？", {"留到最后", "协同审批中心"}, {"SQL", "具体做了什么"}},
           // A request to repeat gets the same question.
           {"没太听清，可以再说一遍吗？", {"再说一遍", "协同审批中心"}, {"SQL"}},
           // Closing talk is not taken for an answer.
           {"好的，谢谢。", {"还没有回答", "协同审批中心"}, {"SQL"}},
           // A refusal is acknowledged and not probed.
           {"这个项目我不太方便说。", {"没关系"}, {"不太方便说”"}},
           // A thin answer is probed in its own words.
           {"主要是做流程。", {"主要是做流程", "？"}, {"SQL"}},
           // "我们" without the candidate's own part: ask for it.
           {"这个项目是我们团队一起做的，我们重构了审批引擎，上线后效果挺好，客户反馈也不错。",
            {"本人", "审批引擎"},
            {}},
           // A full, quantified answer gets no probe for what it already said, but a question on its result.
           {kSqlStory.c_str(), {"40%"}, {"具体是怎么做的", "结果怎么样"}},
       }) {
    auto run = at_project_question();
    const auto reply = run.say(m.turn);
    for (const auto& w : m.must) EXPECT_TRUE(has(reply, w)) << m.turn << "\n→ " << reply << "\nmissing: " << w;
    for (const auto& w : m.must_not) EXPECT_FALSE(has(reply, w)) << m.turn << "\n→ " << reply << "\nhas: " << w;
  }
}

TEST(Interviewer, QuotesTheAnswerWhenMovingOnAndVariesItsWords) {
  auto run = at_project_question();
  run.say(kSqlStory);  // the deeper question on the result
  const auto next =
      run.say("是按改版前后各一个月的同类审批单对比的，最难的是说服客户接受流程变化，我们先在三个客户灰度。");
  EXPECT_TRUE(has(next, "说服客户接受流程变化") || has(next, "三个客户灰度") || has(next, "各一个月")) << next;
  // Two acknowledgements in a row are worded differently.
  const auto after = run.say("Axure 我用得很多，上一版审批设置页就是我画的高保真原型，评审一次通过，返工减少了一半。");
  auto opening = [](const std::string& s) { return s.substr(0, std::min<std::size_t>(s.find("“"), s.size())); };
  EXPECT_NE(opening(next), opening(after)) << next << "\n" << after;
}

TEST(Interviewer, ClosesOnTimeRecallingTheDeferredQuestionAndAnswersQuestionsAtTheEnd) {
  auto run = at_project_question();
  run.say("请问咱们团队现在有多少人？");
  const auto closing = run.say(kSqlStory, 20 * 60);
  EXPECT_TRUE(has(closing, "时间差不多了")) << closing;
  EXPECT_TRUE(has(closing, "团队现在有多少人")) << closing;
  EXPECT_TRUE(has(closing, "你有什么想问我们的吗")) << closing;
  const auto farewell = run.say("这个岗位的晋升路径是怎样的？", 20 * 60 + 30);
  EXPECT_TRUE(has(farewell, "晋升路径")) << farewell;
  EXPECT_TRUE(has(farewell, "感谢你的时间")) << farewell;
}

TEST(Interviewer, SkipsTheProjectQuestionWhenTheIntroductionAlreadyToldIt) {
  Conversation run(kProductJob, kProductResume);
  run.say("");
  const auto next = run.say(
      "我叫李明，做了五年 B 端产品。协同审批中心是我负责的，当时审批流失率很高，我用 SQL 拉了三个月的数据，"
      "推动研发把加签改成并行，平均审批时长缩短了 40%。");
  EXPECT_FALSE(has(next, "请具体讲讲你在其中的角色")) << next;
  EXPECT_TRUE(has(next, "已经讲到了「协同审批中心」")) << next;
}

// ---- Coverage --------------------------------------------------------------------------------

TEST(InterviewCoverage, AliasesCountAndNegationsDoNot) {
  struct Row {
    const char* skill;
    const char* answer;
    bool covered;
  };
  for (const auto& r : std::vector<Row>{{"A/B测试", "我做过 A/B 实验，分流两周", true},
                                        {"A/B测试", "负责实验设计和效果评估", true},
                                        {"AB测试", "我们跑了 A/B 实验", true},
                                        {"SQL", "没用过 SQL，平时用 Excel", false},
                                        {"SQL", "日常用 Hive 取数", true},
                                        {"Axure", "原型一般用墨刀画", false}})
    EXPECT_EQ(offline::answers_cover({r.skill, false}, r.answer), r.covered) << r.skill << " / " << r.answer;
  // A duty is covered by its own words in other order, not by one shared word.
  const offline::JobPoint duty{"搭建用户分层体系，制定精细化运营策略", true};
  EXPECT_TRUE(offline::answers_cover(duty, "我按消费频次把用户分层，针对每层制定了不同的运营策略"));
  EXPECT_FALSE(offline::answers_cover(duty, "我主要写活动文案"));
  // Questions back and refusals cover nothing.
  const Json transcript = {{{"role", "assistant"}, {"content", "这个岗位看重SQL，请讲讲。"}},
                           {{"role", "user"}, {"content", "请问你们用什么SQL引擎？"}}};
  EXPECT_EQ(offline::uncovered_points(kProductJob, transcript).front(), "SQL");
}

TEST(Quotes, CutOnlyAtClauseBoundaries) {
  struct Row {
    const char* text;
    std::size_t max;
    const char* quote;
  };
  for (const auto& r : std::vector<Row>{
           {"推动产品和运营团队落地数据驱动的决策，使用 SQL 和 Python 完成取数与建模", 24,
            "推动产品和运营团队落地数据驱动的决策"},
           {"开展用户增长专题分析，定位问题并提出可落地的策略", 30, "开展用户增长专题分析，定位问题并提出可落地的策略"},
           {"负责电商交易系统的设计与开发", 8, "负责电商交易系统的设计与开发"},
           {"短句", 10, "短句"}})
    EXPECT_EQ(text::cut_at_clause(r.text, r.max), r.quote) << r.text;
  // The interviewer never quotes a duty mid-word.
  const Json job = {{"title", "数据分析师"},
                    {"responsibilities", {"推动产品和运营团队落地数据驱动的决策，使用 SQL 和 Python 完成取数与建模"}}};
  Conversation run(job);
  run.say("");
  std::string all;
  for (int i = 0; i < 8; ++i)
    all += run.say("我用 SQL 做过很多分析，当时帮运营定位了活动效果下降的原因，最后转化提升了 5%。");
  EXPECT_FALSE(has(all, "完成取数与”")) << all;
  EXPECT_FALSE(has(all, "使用 SQL 和 Pyt")) << all;
}

// ---- The review ------------------------------------------------------------------------------

TEST(Review, JudgesOnlyRealAnswersAndQuotesThem) {
  const Json transcript = {
      {{"role", "assistant"}, {"content", "请先做一个简短的自我介绍。"}},
      {{"role", "user"}, {"content", kIntro}},
      {{"role", "assistant"}, {"content", "你在简历中提到「协同审批中心」，请具体讲讲。"}},
      {{"role", "user"}, {"content", "请问咱们团队现在有多少人？"}},
      {{"role", "assistant"}, {"content", "这个问题我们留到最后再聊。先回到刚才的问题：请具体讲讲。"}},
      {{"role", "user"}, {"content", kSqlStory}},
      {{"role", "assistant"}, {"content", "这个岗位看重Axure，请讲讲。"}},
      {{"role", "user"}, {"content", "Axure没用过，不太清楚。"}},
      {{"role", "assistant"}, {"content", "讲一次你和团队成员意见不一致的经历。"}},
      {{"role", "user"}, {"content", kVague}},
      {{"role", "assistant"}, {"content", "最后，你有什么想问我们的吗？"}},
      {{"role", "user"}, {"content", "没有了，谢谢。"}},
  };
  const Json out = offline::review_by_rules(kProductJob, transcript, 900);
  const Json& review = out["review"];
  // Three real answers: the question back, the refusal and the closing talk are not answers.
  EXPECT_TRUE(has(review["summary"].get<std::string>(), "共回答 3 个问题")) << review["summary"];
  ASSERT_EQ(review["answer_feedback"].size(), 3u);
  const std::string answers = kIntro + kSqlStory + kVague;
  for (const auto& d : review["dimensions"]) {
    const auto note = d["analysis"].get<std::string>();
    bool quoted = false;
    for (const auto& q : std::vector<std::string>{"“"})
      if (auto at = note.find(q); at != std::string::npos) {
        const auto end = note.find("”", at);
        quoted = end != std::string::npos && has(answers, note.substr(at + q.size(), end - at - q.size()));
      }
    EXPECT_TRUE(quoted) << d["title"] << "：" << note;
  }
  for (const auto& f : review["answer_feedback"]) {
    EXPECT_FALSE(f["strength"].get<std::string>().empty());
    EXPECT_FALSE(f["fix"].get<std::string>().empty());
  }
  // The weakest story, rewritten from its own words, with brackets where facts are missing.
  const auto& stronger = review["stronger_answer"];
  EXPECT_EQ(stronger["original"], kVague);
  EXPECT_TRUE(has(stronger["improved"].get<std::string>(), "学到了很多东西"));
  EXPECT_TRUE(has(stronger["improved"].get<std::string>(), "请补充"));
  // SQL was spoken to, Axure refused: only Axure stays open.
  const auto open = review["uncovered_points"].get<std::vector<std::string>>();
  EXPECT_EQ(std::count(open.begin(), open.end(), "Axure"), 1);
  EXPECT_EQ(std::count(open.begin(), open.end(), "SQL"), 0);
}

}  // namespace
}  // namespace lumora::ai
