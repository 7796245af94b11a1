// Smart fill, rewriting, model answers and the chat: only the resume's own facts.
#include "ai/offline/model_answer.hpp"
#include "ai/offline/offline_engine.hpp"
#include "ai/offline/profile_rewrite.hpp"
#include "ai/offline/question_templates.hpp"
#include "ai/offline/resume_fill.hpp"
#include "ai/offline/smart_answer.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace lumora::ai {
namespace {

// Sections start at plain heading lines. The phone number contains dashes, and dates use dots and
// "至今", so the parser's normalisation is exercised.
const char* const kResumeText =
    "张伟\n电话：138-0013-8000  邮箱：zhangwei@example.com\n性别：男\n求职意向：Java开发工程师\n"
    "教育背景\n2014.09 - 2018.06 北京邮电大学 计算机科学与技术 本科\n"
    "工作经历\n2018.07 - 至今 美团 后端开发工程师\n负责订单系统的设计与开发\n主导缓存改造，接口耗时降低40%\n"
    "项目经历\n订单中心重构\n2021.01 - 2021.09\n将单体服务拆分为微服务\n"
    "荣誉证书\nCET-6、ACM区域赛铜奖\n自我评价\n热爱技术，执行力强。";

TEST(SmartFill, ReadsSectionsIntoProfileEntries) {
  const Json p = offline::fill_profile_from_text(kResumeText);
  EXPECT_EQ(p["name"], "张伟");
  // Dashes are stripped, leaving only the digits.
  EXPECT_EQ(p["mobile"], "13800138000");
  EXPECT_EQ(p["email"], "zhangwei@example.com");
  EXPECT_EQ(p["gender"], "男");
  EXPECT_EQ(p["target_title"], "Java开发工程师");
  ASSERT_EQ(p["education"].size(), 1u);
  EXPECT_EQ(p["education"][0]["name"], "北京邮电大学");
  EXPECT_EQ(p["education"][0]["secondary"], "计算机科学与技术");
  EXPECT_EQ(p["education"][0]["role"], "本科");
  // A dotted year.month date becomes year-month.
  EXPECT_EQ(p["education"][0]["start_date"], "2014-09");
  ASSERT_EQ(p["work"].size(), 1u);
  EXPECT_EQ(p["work"][0]["name"], "美团");
  EXPECT_EQ(p["work"][0]["role"], "后端开发工程师");
  // The open-ended marker is kept as the end date, not turned into a date.
  EXPECT_EQ(p["work"][0]["end_date"], "至今");
  EXPECT_NE(p["work"][0]["content"].get<std::string>().find("接口耗时降低40%"), std::string::npos);
  ASSERT_EQ(p["projects"].size(), 1u);
  EXPECT_EQ(p["projects"][0]["name"], "订单中心重构");
  // The honours line is split on the enumeration comma into separate items.
  EXPECT_EQ(p["honors"], Json({"CET-6", "ACM区域赛铜奖"}));
  EXPECT_EQ(p["summary"], "热爱技术，执行力强。");
  // Nothing found means nothing sent: an empty list would wipe the user's own entries.
  EXPECT_FALSE(p.contains("internship"));
  EXPECT_FALSE(p.contains("birthdate"));
  // Text with no recognisable section yields at most one field.
  EXPECT_TRUE(offline::fill_profile_from_text("这是一段无关的文字").size() <= 1u);
}

TEST(ProfileRewrite, MakesPointsWithoutAddingFacts) {
  const Json request = {
      {"sections", {{{"title", "详细内容"}, {"content", "我负责一些订单系统的开发。我们优化了接口性能。"}}}}};
  const Json out = offline::rewrite_profile_sections(request);
  ASSERT_EQ(out["sections"].size(), 1u);
  const auto content = out["sections"][0]["content"].get<std::string>();
  EXPECT_EQ(out["sections"][0]["title"], "详细内容");
  // Each sentence becomes a "- " bullet with the leading subject and the filler word dropped. For
  // example, "我负责一些订单系统的开发" becomes "- 负责订单系统的开发".
  EXPECT_NE(content.find("- 负责订单系统的开发"), std::string::npos);
  EXPECT_NE(content.find("- 优化了接口性能"), std::string::npos);
  // The note stays out of the text the user takes over.
  EXPECT_EQ(content.find("离线"), std::string::npos);
  EXPECT_EQ(content.find("（"), std::string::npos);
  // The offline note travels in a separate note field, so the content can be taken over as is.
  EXPECT_NE(out["sections"][0]["note"].get<std::string>().find("离线"), std::string::npos);
  EXPECT_EQ(content.find("%"), std::string::npos);  // no numbers appear from nowhere
}

TEST(ModelAnswer, UsesTheResumeOrLeavesPlaceholders) {
  const Json job = {{"title", "Java开发工程师"}, {"skills", {"Java", "Redis"}}};
  const Json question = {{"content", "讲讲你做过的缓存优化。"}};
  const Json work = Json::array(
      {{{"name", "美团"}, {"role", "后端开发工程师"}, {"content", "主导Redis缓存改造，接口耗时降低40%。"}}});
  const Json resume = {{"parsed_data", {{"work", work}}}};
  // With a resume, the answer cites the employer and the achievement clause from the work entry.
  const auto with = offline::model_answer(question, job, resume)["answer"].get<std::string>();
  EXPECT_NE(with.find("美团"), std::string::npos);
  EXPECT_NE(with.find("主导Redis缓存改造"), std::string::npos);
  const auto without = offline::model_answer(question, job, Json())["answer"].get<std::string>();
  EXPECT_NE(without.find("你自己的例子"), std::string::npos);
  EXPECT_EQ(without.find("美团"), std::string::npos);
}

// The same request object is reused across categories, so existing is reset at the end of each
// pass.
TEST(Questions, TemplatesByCategorySkipTheBankAndRespectTheCount) {
  QuestionRequest r;
  r.job = {{"title", "Java开发工程师"},
           {"skills", {"Java", "Redis", "Kafka"}},
           {"responsibilities", {"负责订单系统开发"}},
           {"requirements", {"熟悉分布式系统"}}};
  for (const char* category : {"predicted", "frequent", "professional"}) {
    r.category = category;
    r.count = 5;
    const Json first = offline::questions_from_templates(r)["questions"];
    ASSERT_EQ(first.size(), 5u) << category;
    for (const auto& q : first) {
      EXPECT_FALSE(q["content"].get<std::string>().empty());
      EXPECT_NE(q["answer_guide"].get<std::string>().find("离线"), std::string::npos);
      // Importance is kept within 1–3.
      EXPECT_GE(q["importance"].get<int>(), 1);
      EXPECT_LE(q["importance"].get<int>(), 3);
    }
    r.existing = Json::array();
    // The bank is filled with the Json content values, the form the generator compares against.
    for (const auto& q : first) r.existing.push_back(q["content"]);
    const Json second = offline::questions_from_templates(r)["questions"];
    for (const auto& q : second)
      EXPECT_EQ(std::find(r.existing.begin(), r.existing.end(), q["content"]), r.existing.end());
    // Without this reset the next category would start with this category's bank.
    r.existing = Json::array();
  }
}

TEST(SmartAnswer, SelfIntroductionComesFromTheResume) {
  const Json job = {{"title", "Java开发工程师"}, {"skills", {"Java", "Kafka"}}};
  const Json work = Json::array({{{"name", "美团"}, {"content", "负责Java订单系统。"}}});
  const Json resume = {{"parsed_data", {{"name", "张伟"}, {"work", work}}}};
  const auto a =
      offline::smart_answer_by_rules(job, resume, "帮我准备自我介绍", Json::array())["answer"].get<std::string>();
  EXPECT_NE(a.find("张伟"), std::string::npos);
  EXPECT_NE(a.find("美团"), std::string::npos);
  // A job skill missing from the resume is listed after the "not shown" label rather than claimed.
  EXPECT_NE(a.find("未体现：Kafka"), std::string::npos);
  EXPECT_NE(a.find("离线"), std::string::npos);
}

TEST(OfflineEngine, EstimatesTokensAndRefusesToInventATranscript) {
  OfflineEngine engine;
  auto jd = engine.recognize_jd("Java开发工程师\n岗位职责：\n负责后端开发");
  ASSERT_TRUE(jd);
  // Even the offline engine reports a token estimate for a three-line JD, here above 10.
  EXPECT_GT(jd->tokens, 10);
  // A header-like byte string: offline transcription must refuse it rather than produce text.
  auto heard = engine.transcribe("RIFF....WAVE");
  ASSERT_FALSE(heard);
  // The failure kind is not_configured, and the message names speech recognition and the missing
  // configuration.
  EXPECT_EQ(heard.error().kind, AiError::Kind::not_configured);
  EXPECT_NE(heard.error().message.find("语音识别"), std::string::npos);
  EXPECT_NE(heard.error().message.find("未配置"), std::string::npos);
}

}  // namespace
}  // namespace lumora::ai
