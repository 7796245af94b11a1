/*
 * Holds a fixed lexicon of skill names and a one-way table of evidence names, and uses them to
 * answer three questions: does a text mention a skill, are two names the same skill, and which
 * lexicon skills does a text name. mentions_skill tries the name itself, the name without spaces,
 * and then each evidence name. If all of these fail, it repeats the search on a copy of the text
 * from which spaces next to CJK characters were removed. same_skill accepts names that are equal
 * after case folding and space removal, or names each listed as the other's evidence. find_skills
 * scans the lexicon in order and reports the found skills by their first position in the text.
 */
#include "ai/offline/skills_lexicon.hpp"

#include "ai/text/utf8.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace lumora::ai::offline {

namespace {

// Order matters to find_skills: an entry is covered only by entries already found, so a longer
// name must come before a shorter name it contains ("Spring Boot" and "Spring Cloud" before
// "Spring"). Entries found at the same position are also reported in this order.
constexpr std::string_view kSkillNames[] = {
    // languages and platforms
    "Java",
    "Python",
    "Golang",
    "Go",
    "C++",
    "C#",
    "C语言",
    "JavaScript",
    "TypeScript",
    "Kotlin",
    "Swift",
    "Objective-C",
    "PHP",
    "Ruby",
    "Rust",
    "Scala",
    "Shell",
    "SQL",
    "HTML",
    "CSS",
    "Node.js",
    "React",
    "Vue",
    "Angular",
    "Flutter",
    "小程序",
    "Android",
    "iOS",
    "Spring Boot",
    "Spring Cloud",
    "Spring",
    "MyBatis",
    "Django",
    "Flask",
    "gRPC",
    "微服务",
    "分布式",
    "高并发",
    "MySQL",
    "PostgreSQL",
    "Oracle",
    "MongoDB",
    "Redis",
    "Elasticsearch",
    "Kafka",
    "RabbitMQ",
    "Hadoop",
    "Spark",
    "Flink",
    "Hive",
    "ClickHouse",
    "Docker",
    "Kubernetes",
    "Linux",
    "Nginx",
    "Git",
    "CI/CD",
    "DevOps",
    "AWS",
    "云原生",
    "Webpack",
    "Vite",
    "性能优化",
    "自动化测试",
    "测试用例",
    "接口测试",
    "Selenium",
    "JMeter",
    // data and AI
    "机器学习",
    "深度学习",
    "自然语言处理",
    "NLP",
    "计算机视觉",
    "推荐系统",
    "大模型",
    "LLM",
    "PyTorch",
    "TensorFlow",
    "数据分析",
    "数据挖掘",
    "数据可视化",
    "数据仓库",
    "A/B测试",
    "AB测试",
    "统计学",
    "Excel",
    "Tableau",
    "Power BI",
    "SPSS",
    "Pandas",
    "算法",
    "数据结构",
    // product, design, operations
    "产品设计",
    "需求分析",
    "产品规划",
    "用户研究",
    "竞品分析",
    "原型设计",
    "PRD",
    "Axure",
    "Figma",
    "Sketch",
    "交互设计",
    "视觉设计",
    "UI设计",
    "用户体验",
    "用户增长",
    "数据驱动",
    "内容运营",
    "用户运营",
    "活动运营",
    "社群运营",
    "新媒体运营",
    "短视频",
    "直播",
    "SEO",
    "SEM",
    "市场营销",
    "品牌推广",
    "商务拓展",
    "渠道管理",
    "客户管理",
    "销售",
    "项目管理",
    "PMP",
    "敏捷开发",
    "Scrum",
    "跨部门协作",
    "沟通协调",
    "团队管理",
    "招聘",
    "培训",
    "绩效管理",
    "薪酬福利",
    "财务分析",
    "会计",
    "审计",
    "税务",
    "风险控制",
    "供应链",
    "采购",
    "物流",
    "英语",
    "日语",
    "CET-6",
    "文案",
    "Photoshop",
    "剪辑",
};

}  // namespace

const std::vector<std::string_view>& skills_lexicon() {
  // Built once on first call. The views point at string literals, so they stay valid for the whole
  // program.
  static const std::vector<std::string_view> kLexicon(std::begin(kSkillNames), std::end(kSkillNames));
  return kLexicon;
}

namespace {

struct SkillNames {
  std::string_view skill;
  std::vector<std::string_view> evidence;  // other names whose presence shows the skill
};

// Spelling variants, abbreviations and tools that only someone with the skill would name.
// One direction only: "MySQL" shows SQL, but SQL does not show MySQL.
const std::vector<SkillNames>& skill_evidence() {
  // names_of returns the first row whose skill matches without regard to case, so a second row for
  // the same skill would never be read. Pairs such as Go/Golang, NLP/自然语言处理 and A/B测试/AB测试 are
  // listed in both directions, which is what lets same_skill treat them as one skill.
  static const std::vector<SkillNames> kTable = {
      {"SQL",
       {"MySQL", "PostgreSQL", "SQL Server", "Oracle", "Hive", "HiveQL", "Spark SQL", "SparkSQL", "ClickHouse",
        "SQLite"}},
      {"Python", {"Python3", "Pandas", "NumPy", "PyTorch", "Django", "Flask", "scikit-learn", "sklearn"}},
      {"Pandas", {"DataFrame"}},
      {"JavaScript", {"JS", "ES6", "ECMAScript", "TypeScript", "Node.js", "NodeJS"}},
      {"TypeScript", {"TS"}},
      {"Node.js", {"NodeJS", "Node", "Express", "Koa", "NestJS"}},
      {"Vue", {"Vue.js", "Vue2", "Vue3", "Nuxt"}},
      {"React", {"React.js", "ReactJS", "Next.js", "React Native"}},
      {"Golang", {"Go"}},
      {"Go", {"Golang"}},
      {"Kubernetes", {"K8s"}},
      {"Docker", {"容器化"}},
      {"Linux", {"Ubuntu", "CentOS", "Debian"}},
      {"Git", {"GitHub", "GitLab"}},
      {"PostgreSQL", {"Postgres"}},
      {"Elasticsearch", {"ElasticSearch", "ELK"}},
      {"CI/CD", {"持续集成", "持续交付", "Jenkins", "GitLab CI"}},
      {"微服务", {"Spring Cloud", "Dubbo", "microservice", "microservices"}},
      {"Spring", {"Spring Boot", "SpringBoot", "Spring Cloud"}},
      {"机器学习", {"Machine Learning", "XGBoost", "LightGBM", "scikit-learn", "sklearn", "随机森林", "逻辑回归"}},
      {"深度学习", {"Deep Learning", "PyTorch", "TensorFlow", "神经网络"}},
      {"自然语言处理", {"NLP"}},
      {"NLP", {"自然语言处理"}},
      {"大模型", {"LLM", "大语言模型", "GPT"}},
      {"LLM", {"大模型", "大语言模型"}},
      {"A/B测试", {"AB测试", "A/B实验", "AB实验", "A/B test", "ABTest", "AB test", "实验设计", "对照实验", "灰度实验"}},
      {"AB测试", {"A/B测试", "A/B实验", "AB实验", "A/B test", "ABTest", "AB test", "实验设计", "对照实验", "灰度实验"}},
      {"数据分析", {"分析数据", "数据报表", "报表分析", "数据看板", "统计分析", "数据拆解", "归因分析"}},
      {"用户增长", {"拉新", "促活", "裂变", "增长黑客", "获客"}},
      {"内容运营", {"选题", "内容策划", "公众号", "小红书", "爆款"}},
      {"活动运营", {"策划活动", "活动策划", "线上活动", "线下活动"}},
      {"社群运营", {"社群", "微信群", "私域"}},
      {"用户运营", {"用户分层", "会员体系", "用户生命周期", "召回"}},
      {"新媒体运营", {"公众号", "小红书", "抖音", "微博", "视频号"}},
      {"短视频", {"抖音", "快手", "视频号"}},
      {"销售", {"签单", "成单", "回款", "业绩", "客户拜访", "大客户"}},
      {"客户管理", {"CRM", "客户关系", "客户维护"}},
      {"商务拓展", {"BD", "拓展客户", "渠道拓展"}},
      {"产品设计", {"产品方案", "原型", "交互"}},
      {"产品规划", {"路线图", "Roadmap", "roadmap", "版本规划"}},
      {"数据可视化", {"可视化", "Tableau", "Power BI", "PowerBI", "ECharts", "数据看板", "BI看板"}},
      {"统计学", {"统计分析", "数理统计", "假设检验", "回归分析"}},
      {"Excel", {"数据透视表", "VLOOKUP"}},
      {"Power BI", {"PowerBI"}},
      {"用户研究", {"用户调研", "用户访谈", "可用性测试"}},
      {"竞品分析", {"竞品调研"}},
      {"需求分析", {"需求调研", "需求梳理"}},
      {"原型设计", {"Axure", "墨刀", "Figma", "原型图"}},
      {"PRD", {"需求文档", "产品需求文档"}},
      {"跨部门协作", {"跨部门沟通", "跨团队协作", "跨部门合作"}},
      {"团队管理", {"带领团队", "管理团队", "带队"}},
      {"项目管理", {"PMP", "项目经理"}},
      {"敏捷开发", {"Scrum", "敏捷"}},
      {"英语", {"CET-6", "CET-4", "CET6", "CET4", "英语六级", "英语四级", "雅思", "IELTS", "托福", "TOEFL", "English"}},
      {"CET-6", {"CET6", "英语六级", "大学英语六级"}},
      {"自动化测试", {"Selenium", "Appium", "Pytest"}},
      {"接口测试", {"Postman", "JMeter"}},
      {"Photoshop", {"PhotoShop"}},
      {"剪辑", {"Premiere", "Final Cut", "剪映"}},
  };
  return kTable;
}

// Only ASCII space bytes are removed; other whitespace is kept.
std::string without_spaces(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

// A linear scan that lowercases both sides, so "mysql" finds nothing while "sql" finds the SQL
// row. The result is null for skills with no row.
const SkillNames* names_of(std::string_view skill) {
  const auto lowered = text::to_lower_ascii(skill);
  for (const auto& names : skill_evidence())
    if (text::to_lower_ascii(names.skill) == lowered) return &names;
  return nullptr;
}

}  // namespace

namespace {

// Spaces next to Chinese text removed: "A/B 实验" reads "A/B实验", "用 SQL 拉数" reads "用SQL拉数",
// while "Spring Boot" keeps its space.
std::string compact_spaces(std::string_view text) {
  // The text is decoded to code points so that each neighbour can be tested as one character. A
  // space is dropped when either side is CJK. Example: "用 SQL 拉数" loses the space after 用 because
  // its left neighbour is CJK, and the space before 拉 because its right neighbour is CJK, giving
  // "用SQL拉数".
  const auto cps = text::decode(text);
  std::u32string out;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    if (cps[i] == U' ' && ((i > 0 && text::is_cjk(cps[i - 1])) || (i + 1 < cps.size() && text::is_cjk(cps[i + 1]))))
      continue;
    out += cps[i];
  }
  return text::encode(out);
}

bool mentions_by_name(std::string_view text, const std::string& name) {
  if (text::contains_keyword(text, name)) return true;
  // A name with spaces also matches its joined spelling, so "Spring Boot" finds "SpringBoot".
  if (name.find(' ') != std::string::npos && text::contains_keyword(text, without_spaces(name))) return true;
  // Evidence runs one way only: a search for SQL is satisfied by "MySQL", but a search for MySQL
  // is not satisfied by "SQL", because MySQL has no row.
  if (const auto* names = names_of(name))
    for (auto other : names->evidence)
      if (text::contains_keyword(text, other)) return true;
  return false;
}

}  // namespace

bool mentions_skill(std::string_view text, std::string_view skill) {
  const auto name = text::trim(skill);
  // A blank or all-space skill never matches.
  if (name.empty()) return false;
  if (mentions_by_name(text, name)) return true;
  const auto compact = compact_spaces(text);
  // The compacted text is only as long as the original when no space was removed. In that case the
  // second search would repeat the first, so it is skipped.
  return compact.size() != text.size() && mentions_by_name(compact, name);
}

bool same_skill(std::string_view a, std::string_view b) {
  const auto la = without_spaces(text::to_lower_ascii(text::trim(a)));
  const auto lb = without_spaces(text::to_lower_ascii(text::trim(b)));
  // Example: "Spring Boot" and "springboot" both become "springboot" and match here, without the
  // table.
  if (la == lb) return true;
  // Names that show each other are one skill ("A/B测试" and "AB测试").
  auto shows = [](std::string_view x, std::string_view y) {
    const auto* names = names_of(x);
    if (!names) return false;
    const auto ly = text::to_lower_ascii(y);
    return std::any_of(names->evidence.begin(), names->evidence.end(),
                       [&](auto other) { return text::to_lower_ascii(other) == ly; });
  };
  // Both directions are required. "SQL" and "MySQL" are not the same skill: the SQL row lists
  // MySQL, but MySQL has no row.
  return shows(a, b) && shows(b, a);
}

std::vector<std::string> find_skills(std::string_view text, std::size_t limit) {
  std::vector<std::pair<std::size_t, std::string_view>> found;
  const auto lowered = text::to_lower_ascii(text);
  for (auto skill : skills_lexicon()) {
    if (!text::contains_keyword(text, skill)) continue;
    // A longer lexicon entry already found covers this one ("Spring Boot" covers "Spring").
    const bool covered =
        std::any_of(found.begin(), found.end(), [&](const auto& f) { return text::contains_keyword(f.second, skill); });
    if (covered) continue;
    // The position is the first case-folded occurrence of the skill in the text; found entries are
    // later sorted by it.
    found.emplace_back(lowered.find(text::to_lower_ascii(skill)), skill);
  }
  // stable_sort keeps lexicon order for skills found at the same position.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (const auto& f : found) {
    // The check comes before the push, so a limit of 0 gives an empty result and any limit caps
    // the count exactly.
    if (out.size() == limit) break;
    out.emplace_back(f.second);
  }
  return out;
}

}  // namespace lumora::ai::offline
