/*
 * Checks that offline::structure_jd turns pasted job-description text into one JSON object with
 * title, company, salary, experience, section lists and skills. Each JdCase in the parameterised
 * suite is passed through structure_jd, and every field is compared with the expected value.
 * Expected salary and experience ranges use an en dash where the input has a hyphen or a phrase
 * such as "5年以上", so normalising ranges is part of what is checked. A last test feeds free text
 * with no recognisable fields and requires empty values, with every key still present.
 */
#include "ai/offline/jd_structure.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace lumora::ai {
namespace {

// One input text and the output expected from it. duties and requirements are item counts rather
// than contents, so the test does not depend on how the parser trims numbering or bullets from
// each line.
struct JdCase {
  const char* name;
  const char* jd;
  const char* title;
  const char* company;
  const char* salary;
  const char* experience;
  std::size_t duties;
  std::size_t requirements;
  // Extra skills in the output do not fail a case; only these entries are required.
  std::vector<std::string> skills;  // must all be found
};

// True when every wanted string equals some element of list, compared as Json strings, so case and
// spelling must match exactly. An empty wanted list gives true, since all_of over an empty range
// is true; the intro_outside_sections case relies on that.
bool has_all(const Json& list, const std::vector<std::string>& wanted) {
  return std::all_of(wanted.begin(), wanted.end(),
                     [&](const std::string& w) { return std::find(list.begin(), list.end(), Json(w)) != list.end(); });
}

class JdStructureTest : public ::testing::TestWithParam<JdCase> {};

// A single run of structure_jd is checked field by field, so one failing case reports each wrong
// field separately instead of stopping at the first.
TEST_P(JdStructureTest, FindsFieldsSectionsAndSkills) {
  const auto& c = GetParam();
  const Json out = offline::structure_jd(c.jd);
  EXPECT_EQ(out["title"], c.title);
  EXPECT_EQ(out["company"], c.company);
  EXPECT_EQ(out["salary"], c.salary);
  EXPECT_EQ(out["experience"], c.experience);
  // The original text must come back unchanged, not the cleaned or sectioned form.
  EXPECT_EQ(out["jd_text"], c.jd);
  // On a count mismatch, the dumped list is streamed into the failure message so the wrongly split
  // lines can be seen.
  EXPECT_EQ(out["responsibilities"].size(), c.duties) << out["responsibilities"].dump();
  EXPECT_EQ(out["requirements"].size(), c.requirements) << out["requirements"].dump();
  EXPECT_TRUE(has_all(out["skills"], c.skills)) << out["skills"].dump();
  // Honest about where it comes from.
  EXPECT_EQ(out["description"].get<std::string>().rfind("离线评估", 0), 0u);
  // ai_description must carry the same text as description.
  EXPECT_EQ(out["description"], out["ai_description"]);
}

// The lambda at the end turns each case's name into its test name, so names must stay unique and
// usable as gtest identifiers.
INSTANTIATE_TEST_SUITE_P(
    RealLookingJds, JdStructureTest,
    ::testing::Values(
        JdCase{"backend",
               "高级Java开发工程师 25-40K·15薪\n北京星河科技有限公司\n岗位职责：\n1. 负责电商交易系统的设计与开发；\n"
               "2. 参与高并发场景下的性能优化，保障系统稳定性；\n3. 推动微服务架构演进。\n任职要求：\n"
               "1. 本科及以上学历，5年以上Java开发经验；\n2. 精通Spring Boot、MySQL、Redis，熟悉Kafka；\n"
               "3. 有分布式系统设计经验者优先。\n福利待遇：\n六险一金，年度体检",
               "高级Java开发工程师",
               "北京星河科技有限公司",
               "25–40K",
               "5–10年",
               3,
               3,
               {"Java", "Spring Boot", "MySQL", "Redis", "Kafka", "分布式"}},
        JdCase{"product",
               "岗位名称：产品经理\n公司名称：上海云帆网络\n薪资范围：15-25K\n经验要求：3-5年\n"
               "【工作职责】\n• 负责B端SaaS产品的需求分析与产品规划\n• "
               "输出PRD和原型设计，推动研发落地；跟进上线效果并持续迭代\n"
               "【任职资格】\n- 统招本科及以上学历\n- 熟练使用Axure、Figma等工具\n- 具备数据分析能力，熟悉SQL者优先",
               "产品经理",
               "上海云帆网络",
               "15–25K",
               "3–5年",
               3,
               3,
               {"需求分析", "PRD", "Axure", "Figma", "SQL"}},
        JdCase{"operations_without_headings",
               "新媒体运营专员\n杭州青禾文化传媒有限公司\n薪资面议\n负责公司抖音、小红书账号的内容策划与日常运营\n"
               "熟悉短视频剪辑，有直播运营经验者优先\n应届毕业生亦可",
               "新媒体运营专员",
               "杭州青禾文化传媒有限公司",
               "薪资面议",
               "应届生",
               1,
               1,
               {"短视频", "直播"}},
        // As copied from a job site: bracketed title with pay, then one line of facts.
        JdCase{"job_site_header",
               "【数据分析师】15-25K·14薪\n星云数据科技有限公司 · 上海·浦东新区 · 3-5年 · 本科\n职位描述\n岗位职责：\n"
               "1. 负责用户增长相关的数据分析，搭建指标体系；\n2. 输出专题分析报告，推动业务决策。\n任职要求：\n"
               "1. 统计学、数学相关专业本科及以上学历；\n2. 熟练使用SQL、Python，熟悉Tableau。\n加分项：\n"
               "有互联网增长分析经验\n福利待遇：\n六险一金、弹性工作",
               "数据分析师",
               "星云数据科技有限公司",
               "15–25K",
               "3–5年",
               2,
               3,
               {"SQL", "Python", "Tableau"}},
        // An English post with a "|" header whose employer has no company word.
        JdCase{"english_pipe_header",
               "Senior Backend Engineer | 字节跳动 | 北京 | 5-10年 | 硕士\nResponsibilities:\n"
               "- Design and build high-throughput services in Go\n- Own the reliability of payment APIs\n"
               "Requirements:\n- 5+ years of backend experience with Go or Java\n- Solid knowledge of MySQL and Redis\n"
               "Nice to have:\n- Experience with Kubernetes\nBenefits:\n- Free lunch and gym",
               "Senior Backend Engineer",
               "字节跳动",
               "",
               "5–10年",
               2,
               3,
               {"Go", "MySQL", "Redis", "Kubernetes"}},
        // A career page: the title alone, the employer on the next line, a location field.
        JdCase{"title_then_company",
               "前端开发工程师\n青橙互动\n工作地点：北京\n岗位职责\n负责电商活动页面的前端开发\n参与前端工程化建设\n"
               "岗位要求\n熟悉React、TypeScript\n3年以上前端开发经验",
               "前端开发工程师",
               "青橙互动",
               "",
               "3–5年",
               2,
               2,
               {"React", "TypeScript"}},
        JdCase{"labelled_fields",
               "职位名称：Java开发工程师\n公司名称：杭州青木网络科技有限公司\n工作地点：杭州\n薪资：20-"
               "30K\n学历要求：本科\n"
               "工作内容：\n1、负责公司核心业务系统的开发与维护\n2、参与技术方案评审\n任职资格：\n"
               "1、计算机相关专业，3年以上Java开发经验\n2、熟悉Spring Cloud、MySQL",
               "Java开发工程师",
               "杭州青木网络科技有限公司",
               "20–30K",
               "3–5年",
               2,
               2,
               {"Java", "Spring Cloud", "MySQL"}},
        // An introduction outside every section stays out of the lists, whatever its wording.
        JdCase{"intro_outside_sections",
               "运营经理\n我们是一家专注本地生活服务的公司，团队年轻，负责任、有担当，熟悉行业。\n岗位职责：\n"
               "负责平台商家运营策略的制定与执行\n任职要求：\n2年以上本地生活运营经验",
               "运营经理",
               "",
               "",
               "1–3年",
               1,
               1,
               {}},
        // One general description block that mixes duties and requirements.
        JdCase{"single_description_block",
               "Python后端开发 15-20K\n成都 | 1-3年 | 本科\n职位描述\n1. 负责后端接口开发与维护\n"
               "2. 熟悉Python、Django，了解Redis\n3. 有良好的沟通能力",
               "Python后端开发",
               "",
               "15–20K",
               "1–3年",
               1,
               2,
               {"Python", "Django", "Redis"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Text that only invites applications must not yield guessed values: salary, experience and skills
// stay empty. All eleven keys must still exist, so callers can index the result without checking
// for missing members.
TEST(JdStructure, EmptyAndFreeTextGiveEmptyFieldsNotGuesses) {
  const Json out = offline::structure_jd("我们正在招人，欢迎投递。");
  EXPECT_EQ(out["salary"], "");
  EXPECT_EQ(out["experience"], "");
  EXPECT_TRUE(out["skills"].empty());
  for (const char* key : {"title", "company", "salary", "experience", "education", "jd_text", "description",
                          "ai_description", "responsibilities", "requirements", "skills"})
    EXPECT_TRUE(out.contains(key)) << key;
}

}  // namespace
}  // namespace lumora::ai
