// Job match and resume analysis on realistic profiles: keywords found the way a
// reader would find them, gaps named where they sit, nothing invented, and one
// shape check that both engines' answers pass through.
#include "ai/offline/match_analysis.hpp"
#include "ai/offline/resume_analysis.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/openai/openai_engine.hpp"
#include "ai/openai/output_shapes.hpp"

#include "fake_provider.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

namespace lumora::ai {
namespace {

// A data analyst post as pasted from a job site and structured by recognition.
const Json kAnalystJob = {
    {"title", "数据分析师"},
    {"company", "星河零售"},
    {"experience", "3-5年"},
    {"education", "本科及以上"},
    {"skills", {"SQL", "Python", "Pandas", "Tableau", "A/B测试"}},
    {"responsibilities",
     {"负责会员经营数据分析，搭建日常经营报表与监控看板", "设计并评估营销活动实验，输出分析结论推动业务决策"}},
    {"requirements",
     {"统计学、数学或计算机相关专业本科及以上学历", "3年以上数据分析经验，熟练使用SQL和Python",
      "熟悉Excel，有零售行业经验优先"}},
    {"jd_text", "数据分析师 星河零售 负责会员经营数据分析……"}};

// Builds one module entry in the editor's shape. The id is derived from the name, so two entries
// with the same name share an id, and secondary is always empty.
Json entry(const std::string& name, const std::string& role, const std::string& start, const std::string& end,
           const std::string& content) {
  return {{"id", "e-" + name},   {"name", name},    {"secondary", ""},   {"role", role},
          {"start_date", start}, {"end_date", end}, {"content", content}};
}

// A profile as the editor saves it: every member present.
Json analyst_profile() {
  // The baseline profile. Its work entry spans 2019-07 to 2023-06, about four years against the
  // job's three. It writes python and pandas in lower case and has no Tableau, A/B testing or
  // Excel. The internship list is empty but switched off in module_settings.
  return {
      {"name", "李娜"},
      {"mobile", "13900001111"},
      {"email", "lina@example.com"},
      {"gender", "女"},
      {"birthdate", "1996-05-01"},
      {"work_years", "3-5年"},
      {"avatar", ""},
      {"target_title", "数据分析师"},
      {"intended_city", "上海"},
      {"expected_salary", "25K"},
      {"available_date", "一个月内到岗"},
      {"education", {entry("华东师范大学", "本科", "2014-09-01", "2018-06-30", "统计学专业")}},
      {"work",
       {entry(
           "优选电商", "数据分析师", "2019-07-01", "2023-06-30",
           "负责用户增长分析，用python和pandas清洗订单数据，写SQL搭建会员经营报表；推动复购策略优化，复购率提升8%。")}},
      {"internship", Json::array()},
      {"projects",
       {entry("会员流失预警", "负责人", "2022-01-01", "2022-06-30",
              "主导搭建流失预警模型，覆盖 120 万会员，挽回流失用户 3 万人。")}},
      {"honors", {"CET-6"}},
      {"summary", "四年电商数据分析经验，熟悉会员经营与增长分析。"},
      {"custom_fields", Json::array()},
      {"module_settings", {{"internship", false}}},
      {"module_collapsed", Json::object()},
      {"module_order", Json::array()}};
}

// Wraps a profile as the stored resume record that match_by_rules and match_job take. parsed_text
// is empty, so any evidence has to be read from parsed_data.
Json record(const Json& profile) { return {{"id", 1}, {"parsed_data", profile}, {"parsed_text", ""}}; }

// Exact element match, the same comparison has_all uses in the JD test.
bool has(const Json& list, const std::string& word) {
  return std::find(list.begin(), list.end(), Json(word)) != list.end();
}

// True when some item contains a and, if b is non-empty, also contains b. It is used to find a
// suggestion or issue that names both a keyword and a module.
bool any_contains(const Json& list, const std::string& a, const std::string& b = "") {
  return std::any_of(list.begin(), list.end(), [&](const Json& item) {
    const auto s = item.get<std::string>();
    return s.find(a) != std::string::npos && (b.empty() || s.find(b) != std::string::npos);
  });
}

// Looks up a dimension by its title in result.dimensions. When the title is absent, it records a
// non-fatal failure and returns -1, so the caller's comparison still runs but the test is already
// marked failed.
int dimension_score(const Json& match, const std::string& title) {
  for (const auto& d : match["result"]["dimensions"])
    if (d["title"] == title) return d["score"].get<int>();
  ADD_FAILURE() << "no dimension " << title;
  return -1;
}

struct KeywordCase {
  const char* name;
  // Applied to a fresh copy of the baseline profile to add evidence of the keyword.
  std::function<void(Json&)> change;
  const char* keyword;  // missing before the change, covered after it
};

// Lets gtest print a case by its name instead of dumping the bytes of the std::function member.
void PrintTo(const KeywordCase& c, std::ostream* os) { *os << c.name; }

class AddingAMissingSkill : public ::testing::TestWithParam<KeywordCase> {};

// Runs the baseline match, applies one change, then matches again. Coverage must rise strictly,
// the keyword must move from missing to core, the skill dimension must gain at least 5 points, and
// the overall score must rise.
TEST_P(AddingAMissingSkill, RaisesCoverageAndLeavesTheMissingList) {
  const Json before = offline::match_by_rules(kAnalystJob, record(analyst_profile()));
  // Lower-case "python" and "pandas" in a work line count for Python and Pandas.
  EXPECT_TRUE(has(before["result"]["core_keywords"], "Python"));
  EXPECT_TRUE(has(before["result"]["core_keywords"], "Pandas"));
  // Precondition: the keyword has to be missing at the start, or the later checks would prove
  // nothing.
  EXPECT_TRUE(has(before["result"]["missing_keywords"], GetParam().keyword));

  Json profile = analyst_profile();
  GetParam().change(profile);
  const Json after = offline::match_by_rules(kAnalystJob, record(profile));
  EXPECT_GT(after["result"]["jd_coverage"].get<int>(), before["result"]["jd_coverage"].get<int>());
  EXPECT_FALSE(has(after["result"]["missing_keywords"], GetParam().keyword));
  EXPECT_TRUE(has(after["result"]["core_keywords"], GetParam().keyword));
  // The skill dimension has to rise by at least 5 points, not merely change.
  EXPECT_GE(dimension_score(after, "专业技能"), dimension_score(before, "专业技能") + 5);
  EXPECT_GT(after["score"].get<int>(), before["score"].get<int>());
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, AddingAMissingSkill,
    ::testing::Values(KeywordCase{"tool_in_a_project_line",
                                  [](Json& p) {
                                    // Lower-case tableau inside a project line must count as
                                    // Tableau.
                                    p["projects"][0]["content"] =
                                        p["projects"][0]["content"].get<std::string>() + "用 tableau 做了预警看板。";
                                  },
                                  "Tableau"},
                      KeywordCase{
                          "another_spelling_in_the_summary",
                          [](Json& p) { p["summary"] = "四年电商数据分析经验，做过 20 余次 AB实验 的设计与复盘。"; },
                          "A/B测试"},
                      KeywordCase{"a_new_project_entry",
                                  [](Json& p) {
                                    // An English spelling in a newly added entry must count as the
                                    // job's A/B测试 keyword.
                                    p["projects"].push_back(entry("大促实验平台", "分析师", "2023-01-01", "2023-05-01",
                                                                  "设计 A/B test 分流方案，评估活动效果。"));
                                  },
                                  "A/B测试"},
                      KeywordCase{"excel_from_the_requirements",
                                  [](Json& p) {
                                    // Excel is named only in the job's requirements, not its
                                    // skills list, so this case shows that requirement skills
                                    // become keywords too.
                                    p["work"][0]["content"] =
                                        p["work"][0]["content"].get<std::string>() + "用Excel数据透视表做周报。";
                                  },
                                  "Excel"}),
    [](const auto& info) { return std::string(info.param.name); });

// Tableau is placed only in the target title and in the avatar's data URL. Neither may count as
// evidence, so Tableau must stay missing.
TEST(MatchAnalysis, CountsOnlyWhatTheResumeClaims) {
  Json profile = analyst_profile();
  // A wish and a photo address are not evidence of a skill.
  profile["target_title"] = "Tableau 数据分析师";
  profile["avatar"] = "data:image/png;base64,VGFibGVhdSBBL0LmtYvor5U=";
  const Json match = offline::match_by_rules(kAnalystJob, record(profile));
  const auto& r = match["result"];
  EXPECT_TRUE(has(r["missing_keywords"], "Tableau"));
  EXPECT_TRUE(has(r["missing_keywords"], "A/B测试"));
  // Each core keyword must be mentioned somewhere in the profile. Because the dump includes
  // target_title, this check alone would not catch Tableau, which is why Tableau is checked as
  // missing above.
  for (const auto& k : r["core_keywords"])
    EXPECT_TRUE(offline::mentions_skill(profile.dump(), k.get<std::string>())) << k;
  // The avatar's encoded payload must not be echoed anywhere in the match result.
  EXPECT_EQ(match.dump().find("base64"), std::string::npos);
  // Suggestions name the missing keywords and the module where they belong, and never ask to make things up.
  EXPECT_TRUE(any_contains(r["suggestions"], "Tableau", "「项目经历」"));
  EXPECT_TRUE(any_contains(r["suggestions"], "如确实用过"));
  EXPECT_EQ(r["dimensions"].size(), 6u);
}

// Each variant weakens one aspect of the baseline, and only the matching dimension is compared
// against the baseline.
TEST(MatchAnalysis, DimensionsMoveWithEvidence) {
  const Json base = offline::match_by_rules(kAnalystJob, record(analyst_profile()));

  Json junior = analyst_profile();
  // This shortens work to about one year, below the three required by "3-5年". A suggestion must
  // then mention 3 年 and the work module.
  junior["work"][0]["start_date"] = "2022-07-01";
  junior["work"][0]["end_date"] = "2023-06-30";
  const Json short_work = offline::match_by_rules(kAnalystJob, record(junior));
  EXPECT_LT(dimension_score(short_work, "工作经验"), dimension_score(base, "工作经验"));
  EXPECT_TRUE(any_contains(short_work["result"]["suggestions"], "3 年", "「工作经历」"));

  Json college = analyst_profile();
  college["education"][0]["role"] = "大专";
  EXPECT_LT(dimension_score(offline::match_by_rules(kAnalystJob, record(college)), "教育背景"),
            dimension_score(base, "教育背景"));

  Json thin = analyst_profile();
  // Clearing projects, honors and the summary must lower both completeness and the project
  // dimension, and the honors module must be named in a suggestion.
  for (const char* key : {"projects", "honors"}) thin[key] = Json::array();
  thin["summary"] = "";
  const Json thin_match = offline::match_by_rules(kAnalystJob, record(thin));
  EXPECT_LT(dimension_score(thin_match, "简历完整度"), dimension_score(base, "简历完整度"));
  EXPECT_LT(dimension_score(thin_match, "项目经历"), dimension_score(base, "项目经历"));
  EXPECT_TRUE(any_contains(thin_match["result"]["suggestions"], "「荣誉证书」"));

  Json unrelated = analyst_profile();
  // Unrelated duties and no projects must lower the duty-match dimension and raise the interview
  // risk score.
  unrelated["work"][0]["content"] = "负责门店排班与收银管理。";
  unrelated["projects"] = Json::array();
  const Json far = offline::match_by_rules(kAnalystJob, record(unrelated));
  EXPECT_LT(dimension_score(far, "职责匹配"), dimension_score(base, "职责匹配"));
  EXPECT_GT(far["result"]["interview_risk"]["score"].get<int>(), base["result"]["interview_risk"]["score"].get<int>());
}

TEST(MatchAnalysis, KeywordsComeFromSkillsAndRequirements) {
  // A job saved without recognition: only the JD text names its skills.
  const Json bare = {{"title", "前端开发工程师"},
                     {"jd_text", "岗位要求：熟悉 Vue 或 React，掌握 TypeScript，了解 Webpack。"}};
  // With no skills list, keywords are read from jd_text in order of appearance.
  EXPECT_EQ(offline::job_keywords(bare), (std::vector<std::string>{"Vue", "React", "TypeScript", "Webpack"}));
  // Listed skills first; requirement skills join them once, whatever their case or spelling.
  const Json listed = {{"skills", {"python", "AB测试", "负责用 SQL 与 Tableau 做经营分析的能力"}},
                       {"requirements", {"熟练使用Python和A/B测试方法", "熟悉Excel"}}};
  // Listed skills keep their original spelling, such as python and AB测试. A listed sentence is
  // replaced by the skills it names. Requirement skills already present under another case or
  // spelling are dropped, so only Excel is added.
  EXPECT_EQ(offline::job_keywords(listed), (std::vector<std::string>{"python", "AB测试", "SQL", "Tableau", "Excel"}));
  // The lower bound of "3-5年" gives 3.
  EXPECT_EQ(offline::required_years(kAnalystJob), 3);
  EXPECT_EQ(offline::required_years(Json{{"requirements", {"本科及以上学历，5年以上Java开发经验"}}}), 5);
  // "经验不限" and a calendar year like 2023年 must both give 0, not a year count.
  EXPECT_EQ(offline::required_years(Json{{"experience", "经验不限"}, {"requirements", {"2023年起有电商经验优先"}}}), 0);
}

// mentions_skill accepts a related tool as evidence one way only: MySQL shows SQL, but SQL does
// not show MySQL. A skill inside a longer word does not match, as with Go in Google and Java in
// Javadoc.
TEST(SkillEvidence, CaseSpellingAndImplyingTools) {
  struct Row {
    const char* text;
    const char* skill;
    bool shown;
  };
  const Row rows[] = {
      {"用pandas处理数据", "Pandas", true},
      {"熟悉 MySQL 调优", "SQL", true},
      {"部署到 K8s 集群", "Kubernetes", true},
      {"SpringBoot 微服务", "Spring Boot", true},
      {"英语六级", "CET-6", true},
      {"Google 搜索", "Go", false},
      {"熟悉 SQL", "MySQL", false},
      {"Javadoc", "Java", false},
  };
  for (const auto& row : rows)
    EXPECT_EQ(offline::mentions_skill(row.text, row.skill), row.shown) << row.text << " / " << row.skill;
  // same_skill ignores case, spacing and the slash, but still keeps SQL and MySQL apart.
  EXPECT_TRUE(offline::same_skill("A/B测试", "AB测试"));
  EXPECT_TRUE(offline::same_skill("Power BI", "powerbi"));
  EXPECT_FALSE(offline::same_skill("SQL", "MySQL"));
}

struct ResumeCase {
  const char* name;
  std::function<void(Json&)> change;
  std::vector<std::string> issue_words;  // one issue holds all of them
};

void PrintTo(const ResumeCase& c, std::ostream* os) { *os << c.name; }

class ResumeIssues : public ::testing::TestWithParam<ResumeCase> {};

// Passes when one issue string contains every expected word, and the changed profile also scores
// below the unchanged baseline.
TEST_P(ResumeIssues, NamesTheRealProblem) {
  Json profile = analyst_profile();
  GetParam().change(profile);
  // The resume analyser takes text; here it gets the profile's JSON dump.
  const Json report = offline::analyze_resume_by_rules(profile.dump());
  const auto& words = GetParam().issue_words;
  const bool found = std::any_of(report["issues"].begin(), report["issues"].end(), [&](const Json& issue) {
    const auto s = issue.get<std::string>();
    return std::all_of(words.begin(), words.end(), [&](const auto& w) { return s.find(w) != std::string::npos; });
  });
  EXPECT_TRUE(found) << report["issues"].dump();
  EXPECT_LT(report["score"].get<int>(), offline::analyze_resume_by_rules(analyst_profile().dump())["score"].get<int>());
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ResumeIssues,
    ::testing::Values(
        ResumeCase{"no_contact_line",
                   [](Json& p) {
                     // Both contact fields are cleared, so neither one alone can satisfy a contact
                     // check.
                     p["mobile"] = "";
                     p["email"] = "";
                   },
                   {"联系方式"}},
        ResumeCase{"results_without_numbers",
                   [](Json& p) {
                     // Same work, but with no numbers, so the issue must name the entry and ask
                     // for quantified results.
                     p["work"][0]["content"] =
                         "负责用户增长分析，用SQL搭建会员经营报表，推动复购策略优化，与运营团队一起复盘活动效果。";
                   },
                   {"「优选电商」", "量化"}},
        ResumeCase{"a_description_without_the_candidates_actions",
                   [](Json& p) {
                     // Keeps a number but drops the wording that says what the candidate did. The
                     // issue must name the entry and point out that the candidate's own part is
                     // not visible.
                     p["work"][0]["content"] =
                         "用户增长分析，会员经营报表，复购率提高了8%，与运营团队一起复盘活动效果和数据。";
                   },
                   {"「优选电商」", "看不出你本人"}},
        ResumeCase{"an_empty_module",
                   [](Json& p) { p["projects"] = Json::array({entry("", "", "", "", "")}); },
                   {"「项目经历」", "没有内容"}},
        ResumeCase{"an_entry_with_a_title_only",
                   [](Json& p) { p["projects"][0]["content"] = "预警模型"; },
                   {"「会员流失预警」"}},
        ResumeCase{"an_over_long_summary",
                   [](Json& p) {
                     // Repeats one sentence twenty times to push the summary past the length
                     // limit.
                     std::string s;
                     for (int i = 0; i < 20; ++i) s += "我热爱数据分析，具备良好的沟通能力和团队精神。";
                     p["summary"] = s;
                   },
                   {"「个人优势」", "过长"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The baseline profile must raise none of these issues and score at least 70. The avatar's payload
// must not appear in the report, which is checked both by the scheme word and by the payload's
// leading characters.
TEST(ResumeAnalysis, AGoodProfileHasNoneOfTheseIssuesAndNeverQuotesThePhoto) {
  Json profile = analyst_profile();
  profile["avatar"] = "data:image/jpeg;base64,/9j/4AAQSkZJRgABAQ==";
  const Json report = offline::analyze_resume_by_rules(profile.dump());
  for (const char* word : {"联系方式", "量化", "没有内容", "过长"})
    EXPECT_FALSE(any_contains(report["issues"], word)) << word;
  // The internship module is switched off, so its emptiness is no issue.
  EXPECT_FALSE(any_contains(report["issues"], "实习"));
  EXPECT_GE(report["score"].get<int>(), 70);
  EXPECT_TRUE(any_contains(report["highlights"], "华东师范大学"));
  EXPECT_EQ(report.dump().find("base64"), std::string::npos);
  EXPECT_EQ(report.dump().find("/9j/"), std::string::npos);
}

TEST(ReportShapes, OneCheckForBothEngines) {
  // Offline answers on varied inputs pass the check a provider's answer must pass.
  const Json profiles[] = {analyst_profile(), Json::object(), Json{{"name", "王强"}}};
  for (const auto& p : profiles) {
    EXPECT_EQ(shape::match_problem(offline::match_by_rules(kAnalystJob, record(p))), std::nullopt) << p.dump();
    EXPECT_EQ(shape::resume_report_problem(offline::analyze_resume_by_rules(p.dump())), std::nullopt) << p.dump();
  }
  // Plain text that is not JSON must also produce a valid report shape.
  EXPECT_EQ(shape::resume_report_problem(offline::analyze_resume_by_rules("王强\n电话：13700001234")), std::nullopt);

  struct Row {
    const char* answer;
    bool match_ok;
    bool report_ok;
  };
  // Accepted match shapes here are a top-level score with dimensions as an object, or a score
  // inside result with a dimension list. A reply with no score, or one with an empty dimension
  // list, fails. Report checks accept a numeric string score and string highlights, yet reject
  // each of the three rows that carry a result object.
  const Row rows[] = {
      {R"({})", false, false},
      {R"({"analysis":{"score":80,"summary":"好"}})", false, false},
      {R"({"score":"85","summary":"结构清楚"})", false, true},
      {R"({"score":80,"highlights":"有量化成果"})", false, true},
      {R"({"score":80,"result":{"dimensions":{"技能匹配":80,"经验":{"score":70}},"summary":"基本匹配"}})", true, false},
      {R"({"result":{"score":72,"dimensions":[{"title":"技能","score":70}],"missing_keywords":"Tableau"}})", true,
       false},
      {R"({"score":80,"result":{"dimensions":[],"summary":"基本匹配"}})", false, false},
  };
  for (const auto& row : rows) {
    const auto answer = Json::parse(row.answer);
    EXPECT_EQ(!shape::match_problem(answer).has_value(), row.match_ok) << row.answer;
    EXPECT_EQ(!shape::resume_report_problem(answer).has_value(), row.report_ok) << row.answer;
  }
}

// The engine is pointed at the fake provider, which returns fixed message content. A reply without
// any score must fail as bad_output, with a separate message for match and for resume analysis.
TEST(ReportShapes, AProviderAnsweringSomethingElseFailsClearly) {
  testing::FakeProvider provider;
  AiConfig config;
  config.chat = {provider.base_url(), "sk-test", "test-model"};
  config.timeout_seconds = 5;
  config.connect_timeout_seconds = 2;
  OpenAiEngine engine(config);

  provider.respond_with_content(R"({"reply":"您的简历不错"})");
  const auto match = engine.match_job(kAnalystJob, record(analyst_profile()));
  ASSERT_FALSE(match);
  EXPECT_EQ(match.error().kind, AiError::Kind::bad_output);
  EXPECT_EQ(match.error().message, "AI 服务返回的匹配分析缺少综合评分，请重试");
  const auto report = engine.analyze_resume(analyst_profile().dump());
  ASSERT_FALSE(report);
  EXPECT_EQ(report.error().message, "AI 服务返回的简历分析缺少综合评分，请重试");

  // A loose answer with dimensions as a title-to-score object is accepted. It comes back turned
  // into a list of title and score entries, as checked below.
  provider.respond_with_content(
      R"({"score":78,"result":{"dimensions":{"技能匹配":80},"core_keywords":"SQL、Python"}})");
  const auto good = engine.match_job(kAnalystJob, record(analyst_profile()));
  ASSERT_TRUE(good) << good.error().message;
  EXPECT_EQ(good->data["score"], 78);
  EXPECT_EQ(good->data["result"]["dimensions"][0]["title"], "技能匹配");
  EXPECT_EQ(good->data["result"]["dimensions"][0]["score"], 80);
}

}  // namespace
}  // namespace lumora::ai
