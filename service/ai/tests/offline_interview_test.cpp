// The review computed from an interview transcript (the interviewer: offline_interviewer_test.cpp).
#include "ai/offline/interview_review.hpp"

#include <gtest/gtest.h>

namespace lumora::ai {
namespace {

const Json kJob = {{"title", "前端开发工程师"}, {"skills", {"React", "TypeScript"}}};

const std::string kGood =
    "当时我们团队要在两个月内上线低代码平台，我负责表单引擎。首先我用React和TypeScript设计了组件协议，"
    "然后把渲染拆成可插拔的模块，最后和后端约定了校验规则。结果表单开发效率提升了60%，上线后支撑了30多个业务。";

TEST(Review, FiveDimensionsAndScoresFollowTheAnswers) {
  // Pairs a fixed prompt with each answer, so only the answers differ between runs.
  auto transcript_of = [](const std::vector<std::string>& answers) {
    Json t = Json::array();
    for (const auto& a : answers) {
      t.push_back({{"role", "assistant"}, {"content", "请回答。"}});
      t.push_back({{"role", "user"}, {"content", a}});
    }
    return t;
  };
  // Two thin answers over 120 s are set against three full stories with tools, steps and a
  // percentage over 900 s. The scores must differ by more than 25.
  const Json weak = offline::review_by_rules(kJob, transcript_of({"还行。", "做过一点。"}), 120);
  const Json strong = offline::review_by_rules(kJob, transcript_of({kGood, kGood, kGood}), 900);
  for (const Json* r : {&weak, &strong}) {
    ASSERT_EQ((*r)["review"]["dimensions"].size(), 5u);
    for (const char* key : {"summary", "highlights", "improvements"}) EXPECT_TRUE((*r)["review"].contains(key));
    // rfind at position 0 checks that the summary starts with the offline marker.
    EXPECT_EQ((*r)["review"]["summary"].get<std::string>().rfind("离线评估", 0), 0u);
  }
  EXPECT_GT(strong["score"].get<int>(), weak["score"].get<int>() + 25);

  // Without answers the score is 0, but all five dimensions are still returned.
  const Json none = offline::review_by_rules(kJob, Json::array(), 0);
  EXPECT_EQ(none["score"], 0);
  EXPECT_EQ(none["review"]["dimensions"].size(), 5u);
}

}  // namespace
}  // namespace lumora::ai
