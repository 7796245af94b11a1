// Smart fill by rules on resumes of different layouts: the facts land in the right fields, the
// dates are read in their usual forms, and nothing appears that the text does not hold.
#include "ai/offline/resume_dates.hpp"
#include "ai/offline/resume_fill.hpp"
#include "ai/text/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumora::ai {
namespace {

struct Expected {
  std::string key;    // "name", or "work/0/role", "honors/1"
  std::string value;  // "" means the key is absent
};

struct Layout {
  const char* label;
  const char* text;
  std::vector<Expected> expected;
};

// Classic layout: headings on lines of their own, labelled contact lines, entries with dates first.
const char* const kClassic =
    "个人简历\n"
    "王芳\n"
    "性别：女 | 出生年月：1996.03 | 电话：+86 139-1234-5678\n"
    "邮箱：wangfang@example.cn    现居：上海\n"
    "【求职意向】\n"
    "意向岗位：数据分析师 | 意向城市：上海 | 期望薪资：15-20K | 到岗时间：一个月内到岗\n"
    "【教育背景】\n"
    "2014.09 - 2018.06  复旦大学  统计学  本科\n"
    "2018.09 - 2021.06  上海财经大学  应用统计  研究生\n"
    "【工作经历】\n"
    "2021.07 - 至今  星河科技有限公司  数据分析师\n"
    "负责用户增长看板搭建，周报自动化。\n"
    "建立留存模型，次月留存提升5个百分点。\n"
    "【实习经历】\n"
    "2020/07–2020/12  蓝海咨询  数据分析实习生\n"
    "清洗问卷数据，完成三份行业报告。\n"
    "【荣誉奖项】\n"
    "• 国家奖学金；全国大学生数学建模竞赛一等奖\n"
    "• CET-6\n"
    "【自我评价】\n"
    "逻辑清晰，熟悉 SQL 与 Python，能独立完成分析项目。\n";

// Headings numbered, English subtitles, dates written in 年月 with long dashes, name lines above dates.
const char* const kNumbered =
    "姓名：陈思远\n"
    "手机：13700001111  邮箱：siyuan.chen@mail.com\n"
    "工作年限：4年\n"
    "一、求职意向 OBJECTIVE\n"
    "产品经理 | 杭州\n"
    "二、教育经历 EDUCATION\n"
    "浙江工业大学 | 工业设计 | 本科\n"
    "2012年9月——2016年6月\n"
    "三、工作经验 EXPERIENCE\n"
    "远山网络 高级产品经理\n"
    "2019年3月—至今\n"
    "主导会员体系改版，付费转化提升18%。\n"
    "青木科技 产品经理\n"
    "2016年7月—2019年2月\n"
    "负责商家后台需求分析与原型设计。\n"
    "四、项目经验 PROJECTS\n"
    "会员中心重构\n"
    "2020.05-2020.12\n"
    "梳理权益规则，上线后客诉下降三成。\n"
    "五、个人总结\n"
    "五年互联网产品经验，擅长数据驱动的迭代。\n";

// What the interface's PDF reader gives: a page's text items joined with spaces, one long line
// (the spaces between words are items of their own, hence the runs of three).
const char* const kRunTogether =
    "李娜 电话：15800002222 邮箱：lina@example.com 求职意向：前端开发工程师 教育背景 "
    "2016.09   -   2020.06   华中科技大学   软件工程   本科 工作经历 2020.07-2023.08 "
    "极光互动科技 前端开发工程师 负责活动页搭建平台开发，页面产出效率提升一倍。 "
    "引入组件库与自动化测试。 项目经历 低代码搭建平台 2021.03-2022.01 前端负责人 "
    "设计拖拽编辑器与物料协议。 证书 PMP、软考中级 个人优势 熟悉 React 与 TypeScript，注重代码质量。";

// What the service's PDF reader gives for a two-column page: both columns side by side per line.
const char* const kTwoColumns =
    "赵磊                                        工作经历\n"
    "电话：18600003333                           2018.07 - 至今    美团    后端开发工程师\n"
    "邮箱：zhaolei@example.com                   负责订单系统的设计与开发。\n"
    "求职意向：Java开发工程师                    主导缓存改造，接口耗时降低40%。\n"
    "教育背景                                    项目经历\n"
    "2014.09 - 2018.06                           订单中心重构    2021.01 - 2021.09\n"
    "北京邮电大学 计算机科学与技术 本科          将单体服务拆分为微服务。\n"
    "荣誉证书\n"
    "CET-6、ACM区域赛铜奖\n";

// OCR of a picture and a Word table: labels with spaced colons or none, the company above its date
// line, paragraphs broken where the column ended, a role alone under the project, words after the
// dates, and a bullet read as "。".
const char* const kOcrAndTables =
    "手机 : 138 0013 8000\n"
    "姓名 : 吴婷\n"
    "求职意向 产品经理\n"
    "期望城市    深圳\n"
    "工作经历\n"
    "腾讯科技（深圳）有限公司\n"
    "2020.07 - 至今  高级产品经理\n"
    "。负责企业微信审批模块的需求与迭代，报表产出时\n"
    "间由 2 天缩短到 2 小时，服务 10 万家企业。\n"
    "平安科技\n"
    "2018.07 - 2020.06  产品经理\n"
    "负责保险理赔线上化。\n"
    "2016.07 - BS “德勤华永会计师事务所 ”审计员\n"
    "参与 6 家企业的年度审计。\n"
    "项目经历\n"
    "创作者成长计划\n"
    "负责人\n"
    "2020.03 - 2020.12\n"
    "新人 30 日留存率从 22% 提升到 41%。\n"
    "教育背景\n"
    "2014.09 - 2018.06  中山大学  电子商务  本科  GPA 3.7/4.0\n";

// Little more than a title and a sentence: only the contact line carries facts.
const char* const kSparse =
    "求职简历\n"
    "我是一名热爱学习的应届毕业生，希望找到一份有挑战的工作。\n"
    "联系电话：13912345678\n";

// NOLINTNEXTLINE(readability-function-size): a table of test resumes, not logic.
const std::vector<Layout>& layouts() {
  static const std::vector<Layout> kAll = {
      {"classic",
       kClassic,
       {{"name", "王芳"},
        {"gender", "女"},
        {"birthdate", "1996-03"},
        {"mobile", "13912345678"},
        {"email", "wangfang@example.cn"},
        {"target_title", "数据分析师"},
        {"intended_city", "上海"},
        {"expected_salary", "15-20K"},
        {"available_date", "一个月内到岗"},
        {"education/0/name", "复旦大学"},
        {"education/0/secondary", "统计学"},
        {"education/0/role", "本科"},
        {"education/0/start_date", "2014-09"},
        {"education/0/end_date", "2018-06"},
        {"education/1/name", "上海财经大学"},
        {"education/1/role", "硕士"},
        {"work/0/name", "星河科技有限公司"},
        {"work/0/role", "数据分析师"},
        {"work/0/end_date", "至今"},
        {"internship/0/name", "蓝海咨询"},
        {"internship/0/role", "数据分析实习生"},
        {"internship/0/start_date", "2020-07"},
        {"internship/0/end_date", "2020-12"},
        {"honors/0", "国家奖学金"},
        {"honors/1", "全国大学生数学建模竞赛一等奖"},
        {"honors/2", "CET-6"},
        {"projects", ""}}},
      {"numbered headings, 年月 dates, names above dates",
       kNumbered,
       {{"name", "陈思远"},
        {"mobile", "13700001111"},
        {"work_years", "3-5年"},
        {"target_title", "产品经理"},
        {"education/0/name", "浙江工业大学"},
        {"education/0/secondary", "工业设计"},
        {"education/0/start_date", "2012-09"},
        {"education/0/end_date", "2016-06"},
        {"work/0/name", "远山网络"},
        {"work/0/role", "高级产品经理"},
        {"work/0/start_date", "2019-03"},
        {"work/0/end_date", "至今"},
        {"work/1/name", "青木科技"},
        {"work/1/end_date", "2019-02"},
        {"projects/0/name", "会员中心重构"},
        {"projects/0/start_date", "2020-05"},
        {"summary", "五年互联网产品经验，擅长数据驱动的迭代。"},
        {"gender", ""},
        {"honors", ""}}},
      {"one run-together line (interface PDF reader)",
       kRunTogether,
       {{"name", "李娜"},
        {"mobile", "15800002222"},
        {"email", "lina@example.com"},
        {"target_title", "前端开发工程师"},
        {"education/0/name", "华中科技大学"},
        {"education/0/secondary", "软件工程"},
        {"education/0/role", "本科"},
        {"work/0/name", "极光互动科技"},
        {"work/0/role", "前端开发工程师"},
        {"work/0/start_date", "2020-07"},
        {"projects/0/name", "低代码搭建平台"},
        {"projects/0/role", "前端负责人"},
        {"honors/0", "PMP"},
        {"honors/1", "软考中级"},
        {"summary", "熟悉 React 与 TypeScript，注重代码质量。"}}},
      {"two columns side by side (service PDF reader)",
       kTwoColumns,
       {{"name", "赵磊"},
        {"mobile", "18600003333"},
        {"target_title", "Java开发工程师"},
        {"education/0/name", "北京邮电大学"},
        {"education/0/role", "本科"},
        {"education/0/start_date", "2014-09"},
        {"work/0/name", "美团"},
        {"work/0/role", "后端开发工程师"},
        {"projects/0/name", "订单中心重构"},
        {"projects/0/end_date", "2021-09"},
        {"honors/0", "CET-6"},
        {"honors/1", "ACM区域赛铜奖"}}},
      {"OCR and Word-table shapes",
       kOcrAndTables,
       {{"name", "吴婷"},
        {"mobile", "13800138000"},
        {"target_title", "产品经理"},
        {"intended_city", "深圳"},
        {"work/0/name", "腾讯科技（深圳）有限公司"},
        {"work/0/role", "高级产品经理"},
        {"work/0/end_date", "至今"},
        {"work/0/content", "负责企业微信审批模块的需求与迭代，报表产出时间由 2 天缩短到 2 小时，服务 10 万家企业。"},
        {"work/1/name", "平安科技"},
        {"work/1/role", "产品经理"},
        {"work/1/content", "负责保险理赔线上化。"},
        // OCR read the gaps as quotes and 至今 as "BS": the entry stays, its end is left unknown.
        {"work/2/name", "德勤华永会计师事务所"},
        {"work/2/role", "审计员"},
        {"work/2/start_date", "2016-07"},
        {"projects/0/name", "创作者成长计划"},
        {"projects/0/role", "负责人"},
        {"education/0/name", "中山大学"},
        {"education/0/secondary", "电子商务"},
        {"education/0/content", "GPA 3.7/4.0"}}},
      {"sparse",
       kSparse,
       {{"mobile", "13912345678"},
        {"name", ""},
        {"education", ""},
        {"work", ""},
        {"projects", ""},
        {"honors", ""},
        {"target_title", ""}}},
  };
  return kAll;
}

const Json* at(const Json& root, const std::string& path) {
  const Json* node = &root;
  std::size_t start = 0;
  while (start <= path.size()) {
    auto end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (node->is_array()) {
      const auto index = std::stoul(part);
      if (index >= node->size()) return nullptr;
      node = &(*node)[index];
    } else if (node->is_object() && node->contains(part)) {
      node = &(*node)[part];
    } else {
      return nullptr;
    }
    start = end + 1;
  }
  return node;
}

std::string squeezed(std::string s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\n') out += c;
  return out;
}

// Every text the fill returns, except the ones it normalises (dates, options), stands in the source.
void expect_nothing_invented(const Json& value, const std::string& source, const std::string& key = "") {
  static const std::vector<std::string> kNormalised = {"start_date", "end_date", "birthdate", "work_years",
                                                       "role",       "gender",   "mobile"};
  if (value.is_object()) {
    for (const auto& [k, v] : value.items()) expect_nothing_invented(v, source, k);
  } else if (value.is_array()) {
    for (const auto& v : value) expect_nothing_invented(v, source, key);
  } else if (value.is_string() && std::find(kNormalised.begin(), kNormalised.end(), key) == kNormalised.end()) {
    // Line by line: a two-column page puts the other column between the lines of an entry.
    for (const auto& line : text::split_lines(value.get<std::string>()))
      EXPECT_NE(squeezed(source).find(squeezed(line)), std::string::npos) << key << " = " << line;
  }
}

class SmartFillLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(SmartFillLayouts, ReadsTheFactsAndInventsNothing) {
  const auto& layout = GetParam();
  const Json p = offline::fill_profile_from_text(layout.text);
  for (const auto& e : layout.expected) {
    const Json* found = at(p, e.key);
    if (e.value.empty()) {
      EXPECT_TRUE(found == nullptr) << e.key << " should be absent, is " << (found ? found->dump() : "");
    } else {
      ASSERT_NE(found, nullptr) << e.key << " missing in " << p.dump(2);
      EXPECT_EQ(found->get<std::string>(), e.value) << e.key << " in " << p.dump(2);
    }
  }
  expect_nothing_invented(p, layout.text);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SmartFillLayouts, ::testing::ValuesIn(layouts()),
                         [](const auto& info) { return "layout" + std::to_string(info.index); });

// Pasted or extracted text can be anything: each of these is read in linear time and yields no
// made-up facts (a backtracking matcher overflowed its stack on the second row).
TEST(SmartFillHostileText, LongDegenerateInputsAreReadWithoutHarm) {
  std::string repeated_dates;
  while (repeated_dates.size() < 200000) repeated_dates += "2019.09 - ";
  std::string phone_like;
  while (phone_like.size() < 200000) phone_like += "13800138000";
  std::string cjk;
  while (cjk.size() < 200000) cjk += "简";
  for (const std::string& input : {std::string(200000, 'a'), "1" + std::string(199999, ' '),
                                   "2019" + std::string(45000, ' ') + "年" + std::string(150000, '9'),
                                   std::string(100000, '@') + std::string(100000, '.'), repeated_dates, phone_like, cjk,
                                   "姓名：" + std::string(200000, 'x')}) {
    const Json p = offline::fill_profile_from_text(input);
    EXPECT_FALSE(p.contains("mobile")) << input.substr(0, 20);
    EXPECT_FALSE(p.contains("email")) << input.substr(0, 20);
    EXPECT_LT(p.dump().size(), input.size() + 1000) << input.substr(0, 20);
  }
}

TEST(ResumeDates, ReadsTheUsualForms) {
  struct Row {
    const char* line;
    const char* start;
    const char* end;
  };
  for (const Row& row : std::vector<Row>{
           {"2019.09 - 2023.06 北京大学", "2019-09", "2023-06"},
           {"2019年9月—至今 美团", "2019-09", "至今"},
           {"2021/03–2022/12", "2021-03", "2022-12"},
           {"2012年9月——2016年6月", "2012-09", "2016-06"},
           {"2018-07 ~ 2020-01", "2018-07", "2020-01"},
           {"2015 - 2019 清华大学", "2015", "2019"},
           {"2020.5-2020.12", "2020-05", "2020-12"},
           {"2022.03 - Present", "2022-03", "Present"},
       }) {
    const auto range = offline::find_date_range(row.line);
    ASSERT_TRUE(range) << row.line;
    EXPECT_EQ(range->start, row.start) << row.line;
    EXPECT_EQ(range->end, row.end) << row.line;
  }
  for (const char* none : {"2019年获得国家奖学金", "接口耗时降低40%", "电话：13800138000", "2019.13-2020.01"})
    EXPECT_FALSE(offline::find_date_range(none)) << none;
}

}  // namespace
}  // namespace lumora::ai
