// Speaking delivery measured from a voice run's transcript and the run counter sent with each answer.
#include "ai/offline/interview_review.hpp"

#include <gtest/gtest.h>

namespace lumora::ai {
namespace {

// Each answer carries the run's counter at the moment it was sent, so tests pass rising totals
// such as 52 then 104 rather than per-answer lengths.
Json question(const std::string& text) { return {{"role", "assistant"}, {"content", text}}; }
Json answer(const std::string& text, int elapsed) {
  return {{"role", "user"}, {"content", text}, {"elapsed_seconds", elapsed}};
}

// Count listed for word under the result's fillers, or 0 when the word is absent.
int filler_count(const Json& delivery, const std::string& word) {
  for (const auto& f : delivery["fillers"])
    if (f["word"] == word) return f["count"].get<int>();
  return 0;
}

// About 150 characters of fluent, structured speech.
const std::string kFluent =
    "我在上一家公司负责订单系统的重构。当时系统高峰期经常超时，我先梳理了调用链路，发现瓶颈在库存校验。"
    "我把同步校验改成了预占加异步确认，同时补齐了监控和告警。上线之后高峰期的超时率从百分之五降到了千分之三，"
    "这个方案后来也推广到了其他两个业务线，团队据此总结了一套容量评估的方法。";

TEST(OfflineDelivery, FluentAnswersAtANormalPaceGetNoFillersAndNoLengthWarnings) {
  // 20 s of question, 45 s of speaking each time.
  const std::string q = "请介绍一个你主导的项目，说说当时遇到的最大困难和你的做法。";  // ~28 characters ≈ 7 s spoken
  // For the first answer, its 52 s counter less about 7 s of spoken question gives 45 s. The
  // second answer spans 104 − 52 = 52 s, again less the question.
  const Json t = Json::array({question(q), answer(kFluent, 52), question(q), answer(kFluent, 104)});
  const Json d = offline::measure_delivery(t);
  ASSERT_TRUE(d.is_object());
  EXPECT_EQ(d["filler_count"], 0);
  EXPECT_EQ(d["short_answers"], 0);
  EXPECT_EQ(d["long_answers"], 0);
  ASSERT_EQ(d["answers"].size(), 2u);
  EXPECT_EQ(d["answers"][0]["seconds"], 45);
  // About 150 characters in 45 s is about 200 a minute, inside the asserted band.
  const int rate = d["chars_per_minute"].get<int>();
  EXPECT_GT(rate, 150);
  EXPECT_LT(rate, 260);
  EXPECT_GE(d["tips"].size(), 2u);
  EXPECT_LE(d["tips"].size(), 3u);
}

TEST(OfflineDelivery, CountsFillersOnlyWhereTheyFillAPause) {
  const std::string rambling =
      "嗯，那个，我们当时就是，就是要做一个推荐系统。然后我负责特征这块，然后做了离线评估，然后然后上线了。"
      "呃……那个项目的指标是点击率，我的职责就是负责特征工程。是啊，结果还不错。啊，对，提升了百分之八。";
  const Json d = offline::measure_delivery(Json::array({question("说说你的项目"), answer(rambling, 60)}));
  ASSERT_TRUE(d.is_object());
  EXPECT_EQ(filler_count(d, "嗯"), 1);
  EXPECT_EQ(filler_count(d, "呃"), 1);
  EXPECT_EQ(filler_count(d, "那个"), 1);  // not "那个项目"
  EXPECT_EQ(filler_count(d, "就是"), 2);  // not "职责就是负责"
  EXPECT_EQ(filler_count(d, "啊"), 1);    // not the particle in "是啊"
  EXPECT_EQ(filler_count(d, "然后"), 2);  // the third and fourth use
  // The per-word counts 1 + 1 + 1 + 2 + 1 + 2 add up to 8, which is also the one answer's own
  // count.
  EXPECT_EQ(d["filler_count"], 8);
  EXPECT_EQ(d["answers"][0]["fillers"], 8);
  bool tip_names_filler = false;
  for (const auto& tip : d["tips"]) tip_names_filler |= tip.get<std::string>().find("口头语") != std::string::npos;
  EXPECT_TRUE(tip_names_filler);
}

TEST(OfflineDelivery, FlagsShortLongAndFastAnswers) {
  std::string long_answer;
  while (long_answer.size() < 2400) long_answer += kFluent;  // far beyond 600 characters
  const Json t = Json::array({
      question("自我介绍一下"), answer("我叫李雷，做后端。", 20), question("说说你的项目"),
      answer(long_answer, 140),  // ~800 characters in two minutes: very fast too
  });
  const Json d = offline::measure_delivery(t);
  EXPECT_EQ(d["short_answers"], 1);
  EXPECT_EQ(d["long_answers"], 1);
  EXPECT_EQ(d["answers"][0]["length"], "short");
  EXPECT_EQ(d["answers"][1]["length"], "long");
  // Roughly 800 characters over the 120 s between counters, less the question, is over 400 a
  // minute.
  EXPECT_GT(d["chars_per_minute"].get<int>(), 300);
  EXPECT_EQ(d["tips"].size(), 3u);
  EXPECT_NE(d["tips"][0].get<std::string>().find("偏快"), std::string::npos);
}

TEST(OfflineDelivery, ClosingTalkAndQuestionsBackAreNotAnswers) {
  const std::string q = "请介绍一个你主导的项目，说说当时遇到的最大困难和你的做法。";
  // The question back and the reply to the closing question are dropped. The one answer kept runs
  // 62 − 10 = 52 s, less about 7 s for the question.
  const Json t = Json::array({question(q), answer("请问咱们团队现在有多少人？", 10), question(q), answer(kFluent, 62),
                              question("最后，你有什么想问我们的吗？"), answer("没有了，谢谢。", 80)});
  const Json d = offline::measure_delivery(t);
  ASSERT_EQ(d["answers"].size(), 1u);
  EXPECT_EQ(d["short_answers"], 0);
  EXPECT_EQ(d["answers"][0]["seconds"], 45);  // from the question back, less the question spoken again
}

// Untimed answers are still counted and judged, but rate and seconds stay 0 and no tip speaks of
// pace.
TEST(OfflineDelivery, WithoutTimesMeasuresWordsButNoRateAndWithoutAnswersGivesNothing) {
  const Json untimed =
      offline::measure_delivery(Json::array({question("你好"), Json{{"role", "user"}, {"content", kFluent}}}));
  ASSERT_TRUE(untimed.is_object());
  EXPECT_EQ(untimed["chars_per_minute"], 0);
  EXPECT_EQ(untimed["answers"][0]["seconds"], 0);
  for (const auto& tip : untimed["tips"]) EXPECT_EQ(tip.get<std::string>().find("语速"), std::string::npos);

  // A transcript with no candidate turn, or no transcript at all, yields null.
  EXPECT_TRUE(offline::measure_delivery(Json::array({question("你好")})).is_null());
  EXPECT_TRUE(offline::measure_delivery(Json()).is_null());
}

}  // namespace
}  // namespace lumora::ai
