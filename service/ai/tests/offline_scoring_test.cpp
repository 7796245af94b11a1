// Scores built from measurable features must move the right way.
#include "ai/offline/answer_analysis.hpp"
#include "ai/offline/match_analysis.hpp"
#include "ai/offline/resume_analysis.hpp"

#include <gtest/gtest.h>

namespace lumora::ai {
namespace {

// Four skills. The matching test below expects full coverage when all four appear in the work
// content and 4 missing keywords when none do.
const Json kJob = {{"title", "数据分析师"},
                   {"skills", {"SQL", "Python", "数据可视化", "A/B测试"}},
                   {"jd_text", "负责业务数据分析，熟悉SQL、Python，有A/B测试经验"}};
const Json kQuestion = {{"content", "请讲一个你用数据分析推动业务决策的例子。"}};

TEST(AnswerScore, RisesWithStructureKeywordsAndResults) {
  // Ordered from bare, to structured, to structured with skills and figures. Each must score
  // strictly above the previous one.
  const std::vector<std::string> answers = {
      // bare
      "我做过一些数据分析的工作，效果还不错。",
      // structure, no keywords or numbers
      "当时公司的会员续费率一直下滑，我的任务是找出原因。首先我梳理了会员的使用路径，然后和运营同事一起访谈了流失用户，"
      "最后整理成报告提交给管理层，结果方案被采纳。",
      // structure, keywords and numbers
      "当时公司的会员续费率从65%下滑到52%，我的任务是在一个月内找出原因。首先我用SQL拉取了近半年20万会员的行为数据，"
      "然后用Python做了分群分析，发现新用户第7天的活跃度是关键；接着设计了A/B测试，对实验组推送个性化内容，"
      "并用数据可视化看板跟踪效果。最终续费率提升了8个百分点，方案推广到全部会员。",
  };
  // Starting at -1 lets the first answer pass with any score of 0 or more.
  int previous = -1;
  for (const auto& answer : answers) {
    const Json out = offline::analyze_answer_by_rules(kQuestion, kJob, answer);
    const int score = out["score"].get<int>();
    EXPECT_GT(score, previous) << answer;
    previous = score;
    // rfind at position 0 returns 0 only when the summary starts with the offline marker.
    EXPECT_EQ(out["summary"].get<std::string>().rfind("离线评估", 0), 0u);
    for (const char* key : {"strengths", "suggestions"}) EXPECT_TRUE(out[key].is_array());
  }
  // The fully structured, quantified answer must reach at least 75.
  EXPECT_GE(previous, 75);
}

TEST(AnswerScore, ImprovedAnswerReusesOnlyTheCandidatesWords) {
  const std::string answer = "当时团队的报表要手工做。我用Python写了自动化脚本。";
  const auto improved = offline::analyze_answer_by_rules(kQuestion, kJob, answer)["improved_answer"].get<std::string>();
  // The rewrite keeps the candidate's own sentence verbatim.
  EXPECT_NE(improved.find("我用Python写了自动化脚本"), std::string::npos);
  // The missing result is asked for, not invented.
  EXPECT_NE(improved.find("请补充：可量化的结果"), std::string::npos);
}

TEST(ResumeScore, RisesWithContentAndNumbers) {
  const Json thin = {{"name", "李娜"}};
  const Json rich = {
      {"name", "李娜"},
      {"mobile", "13900001111"},
      {"email", "lina@example.com"},
      {"target_title", "数据分析师"},
      {"education", {{{"name", "复旦大学"}, {"secondary", "统计学"}, {"role", "硕士"}}}},
      {"work",
       {{{"name", "拼多多"},
         {"role", "数据分析师"},
         {"content", "负责用户增长分析，搭建留存看板，推动活动策略优化，次日留存提升12%，带来月活增长30万。"}}}},
      {"projects",
       {{{"name", "流失预警模型"},
         {"content", "主导用Python搭建流失预警模型，准确率达到85%，挽回流失用户5000余人。"}}}},
      {"honors", {"CET-6"}},
      {"summary", "三年数据分析经验，擅长SQL与实验设计。"}};
  // The profile is passed as JSON text, the same string parameter that accepts plain resume text
  // below.
  const Json low = offline::analyze_resume_by_rules(thin.dump());
  const Json high = offline::analyze_resume_by_rules(rich.dump());
  // A name-only profile stays under 30 with listed issues. The full one reaches 70 with
  // highlights.
  EXPECT_LT(low["score"].get<int>(), 30);
  EXPECT_GE(high["score"].get<int>(), 70);
  EXPECT_FALSE(low["issues"].empty());
  EXPECT_FALSE(high["highlights"].empty());
  // Plain resume text works too.
  const Json plain =
      offline::analyze_resume_by_rules("王强\n电话：13700001234\n教育背景\n2016.09-2020.06 浙江大学 软件工程 本科\n");
  // Plain text with a phone number and an education line must beat the name-only profile.
  EXPECT_GT(plain["score"].get<int>(), low["score"].get<int>());
}

TEST(MatchScore, CoverageAndDimensionsFollowTheResume) {
  const Json work = Json::array({{{"name", "拼多多"},
                                  {"role", "数据分析师"},
                                  {"content", "用SQL和Python做用户分析，设计A/B测试，搭建数据可视化看板。"}}});
  // parsed_text is present but empty, so coverage must come from parsed_data.
  const Json matching = {{"parsed_data", {{"name", "李娜"}, {"work", work}}}, {"parsed_text", ""}};
  const Json other_work = Json::array({{{"name", "某餐厅"}, {"content", "负责门店排班。"}}});
  const Json unrelated = {{"parsed_data", {{"name", "李娜"}, {"work", other_work}}}};
  const Json good = offline::match_by_rules(kJob, matching);
  const Json poor = offline::match_by_rules(kJob, unrelated);
  // All four skills appear in the work content, giving 100. None appear in the restaurant entry,
  // giving 0.
  EXPECT_EQ(good["result"]["jd_coverage"], 100);
  EXPECT_EQ(poor["result"]["jd_coverage"], 0);
  EXPECT_GT(good["score"].get<int>(), poor["score"].get<int>());
  // Six dimensions, each with a string title and a numeric score.
  ASSERT_EQ(good["result"]["dimensions"].size(), 6u);
  for (const auto& d : good["result"]["dimensions"]) {
    EXPECT_TRUE(d["title"].is_string());
    EXPECT_TRUE(d["score"].is_number());
  }
  // All four job skills are missing for the unrelated resume.
  EXPECT_EQ(poor["result"]["missing_keywords"].size(), 4u);
  for (const char* key : {"competitiveness", "interview_risk", "optimization_impact"})
    EXPECT_TRUE(good["result"][key].contains("score") && good["result"][key].contains("analysis")) << key;
  // The resume without matching skills must carry the higher interview risk.
  EXPECT_GT(poor["result"]["interview_risk"]["score"].get<int>(), good["result"]["interview_risk"]["score"].get<int>());
}

}  // namespace
}  // namespace lumora::ai
