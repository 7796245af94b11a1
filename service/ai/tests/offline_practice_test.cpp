// The offline engine behind the question bank and the smart answer chat, on job posts
// and resumes of different shapes: questions follow the job, repeats bring new ones,
// answers use the resume's real experiences and invent nothing.
#include "ai/offline/answer_analysis.hpp"
#include "ai/offline/model_answer.hpp"
#include "ai/offline/question_templates.hpp"
#include "ai/offline/smart_answer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

namespace lumora::ai {
namespace {

// Substring test behind nearly every assertion below. It compares raw bytes, so a Chinese fragment
// matches only as the exact UTF-8 sequence.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Job records as the service stores them after recognition, plus one saved without it.
const Json kBackend = {
    {"title", "Go后端开发工程师"},
    {"company", "杭州云栈科技"},
    {"salary", "25–35K"},
    {"responsibilities",
     {"负责支付清结算系统的设计与开发", "参与高并发交易链路的性能优化与稳定性保障", "推动服务容器化与微服务治理"}},
    {"requirements", {"3年以上Go语言开发经验", "熟悉MySQL与Redis，有分库分表经验", "了解Kubernetes与Docker"}},
    {"skills", {"Go", "MySQL", "Redis", "Kubernetes", "Docker", "微服务"}},
    {"jd_text", "Go后端开发工程师……"}};

// A second job whose duties and skills share no words with kBackend. Questions generated for it
// should come out differently, which the cross-job test relies on.
const Json kOperations = {{"title", "新媒体运营"},
                          {"company", "成都禾木文化"},
                          {"salary", "8–12K"},
                          {"responsibilities",
                           {"负责公司小红书与抖音账号的内容策划和日常运营", "策划线上活动，提升粉丝增长与互动率",
                            "跟踪内容数据，输出周报并优化选题", "与设计、销售团队协作完成新品推广"}},
                          {"requirements", {"1年以上新媒体运营经验", "文字功底好，熟悉短视频剪辑", "对数据敏感"}},
                          {"skills", {"内容运营", "短视频", "数据分析", "活动策划"}},
                          {"jd_text", "新媒体运营……"}};

// Saved by hand: only the pasted JD, no lists.
const Json kAccountant = {
    {"title", "总账会计"},
    {"company", ""},
    {"jd_text",
     "总账会计\n岗位职责：\n1. 负责公司总账核算及月末结账；\n2. 编制月度、季度财务报表；\n3. 配合年度审计与税务申报。\n"
     "任职要求：\n1. 财务、会计相关专业本科以上；\n2. 持有中级会计职称优先；\n3. 熟练使用用友、Excel。"}};

// Builds one resume entry in the name/role/content shape that the work and project lists below
// use.
Json entry(const char* name, const char* role, const char* content) {
  return Json{{"name", name}, {"role", role}, {"content", content}};
}

// The resume sits under "parsed_data". Later tests look for its concrete figures, such as the
// order volume and the QPS gain, verbatim in model answers and rewrites. The second project has an
// empty role on purpose.
const Json kResume = Json{
    {"parsed_data",
     Json{{"name", "陈晓"},
          {"expected_salary", "28K"},
          {"education", Json::array({Json{{"name", "浙江大学"}, {"secondary", "计算机科学与技术"}, {"role", "本科"}}})},
          {"work", Json::array({entry("杭州快付网络", "后端开发工程师",
                                      "负责对账服务的Go重构，日处理订单300万笔，对账耗时从2小时降到20分钟。")})},
          {"projects", Json::array({entry("订单中心分库分表", "核心开发",
                                          "使用MySQL分库分表与Redis缓存支撑大促流量，峰值QPS提升3倍。"),
                                    entry("内部运维平台", "", "基于Docker搭建测试环境一键部署。")})}}}};

// Collects the question texts of a generator result in order. get<std::string> throws if any
// content is not a string, so a malformed question fails the test loudly.
std::vector<std::string> contents(const Json& out) {
  std::vector<std::string> list;
  for (const auto& q : out["questions"]) list.push_back(q["content"].get<std::string>());
  return list;
}

// The defaults are an empty bank (nothing to avoid) and a null Json resume, which the engine
// treats as no resume at all.
Json generate(const Json& job, const char* category, int count, const Json& existing = Json::array(),
              const Json& resume = Json()) {
  QuestionRequest r;
  r.job = job;
  r.resume = resume;
  r.category = category;
  r.count = count;
  r.existing = existing;
  return offline::questions_from_templates(r);
}

// One job fixture with the words its generated questions are expected to quote.
struct JobCase {
  const char* name;
  Json job;
  std::vector<std::string> duty_words;  // words of its duties the questions should name
  std::vector<std::string> skills;      // skills the professional questions should name
};

class QuestionsForJob : public ::testing::TestWithParam<JobCase> {};

// For each category, asks for 8 questions and checks the guides, topicality and distinctness
// across the whole 24.
TEST_P(QuestionsForJob, NameTheJobDifferByCategoryAndCarryGuides) {
  const auto& c = GetParam();
  const std::string title = c.job["title"];
  std::map<std::string, std::vector<std::string>> by_category;
  for (const char* category : {"predicted", "frequent", "professional"}) {
    const Json out = generate(c.job, category, 8);
    // ASSERT rather than EXPECT: the counts and the 24-element set below assume exactly 8 per
    // category.
    ASSERT_EQ(out["questions"].size(), 8u) << category;
    for (const auto& q : out["questions"]) {
      const auto guide = q["answer_guide"].get<std::string>();
      // Every guide must carry the examined-point marker, the answer-approach marker and the
      // offline marker.
      EXPECT_TRUE(has(guide, "考察点") && has(guide, "回答思路") && has(guide, "离线")) << guide;
    }
    by_category[category] = contents(out);
  }
  // Counts questions that name at least one of the words. A question naming two of them still
  // counts once.
  auto count_with = [](const std::vector<std::string>& qs, const std::vector<std::string>& words) {
    return std::count_if(qs.begin(), qs.end(), [&](const std::string& q) {
      return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return has(q, w); });
    });
  };
  // 预测题 come from the duties, 专业题 from the skills, 高频题 are phrased for the role.
  EXPECT_GE(count_with(by_category["predicted"], c.duty_words), 3);
  // With 8 questions each, the bar is at least 3 of 8 naming a skill here and at least 3 of 8
  // naming a duty word above.
  EXPECT_GE(count_with(by_category["professional"], c.skills), 3);
  // Frequent questions are checked against the title only, and at least 4 of 8 must contain it.
  EXPECT_GE(count_with(by_category["frequent"], {title}), 4);
  // The three categories do not share questions.
  std::set<std::string> all;
  // The structured binding's first element (the category name) is unused; only the question lists
  // go into the set.
  for (const auto& [_, qs] : by_category) all.insert(qs.begin(), qs.end());
  // 24 = 3 categories × 8 questions. Any repeat, within a category or across two, shrinks the set
  // below 24.
  EXPECT_EQ(all.size(), 24u);
}

// For each category: the second batch must avoid the first, and once the bank has swallowed
// everything, generation returns nothing rather than recycling.
TEST_P(QuestionsForJob, ARepeatBringsNewQuestionsUntilTheTemplatesRunOut) {
  const auto& c = GetParam();
  for (const char* category : {"predicted", "frequent", "professional"}) {
    Json bank = Json::array();
    // The bank holds plain strings, the same form QuestionRequest::existing takes in production
    // calls.
    for (const auto& q : contents(generate(c.job, category, 8))) bank.push_back(q);
    const auto second = contents(generate(c.job, category, 8, bank));
    // At least 5 fresh questions of the 8 asked for are required, so a partially exhausted
    // template set still passes.
    EXPECT_GE(second.size(), 5u) << category;
    for (const auto& q : second) EXPECT_EQ(std::find(bank.begin(), bank.end(), q), bank.end()) << category << ": " << q;
    // Eventually nothing is left rather than a repeat.
    for (int round = 0; round < 20; ++round)
      for (const auto& q : contents(generate(c.job, category, 20, bank))) bank.push_back(q);
    // After up to 20 rounds of 20 requests each have been appended to the bank, a further request
    // must come back empty.
    EXPECT_TRUE(generate(c.job, category, 20, bank)["questions"].empty()) << category;
  }
}

// The name generator turns each case's name field into the test suffix, for example
// QuestionsForJob/ARepeat…/jd_only. The jd_only case has only jd_text, so its duty words and
// skills must be recovered from the pasted JD.
INSTANTIATE_TEST_SUITE_P(
    Jobs, QuestionsForJob,
    ::testing::Values(
        JobCase{
            "backend", kBackend, {"支付清结算", "高并发交易链路", "容器化"}, {"Go", "MySQL", "Redis", "Kubernetes"}},
        JobCase{
            "operations", kOperations, {"小红书", "线上活动", "周报", "新品推广"}, {"内容运营", "短视频", "数据分析"}},
        JobCase{"jd_only", kAccountant, {"总账核算", "财务报表", "审计"}, {"总账", "报表", "审计", "用友", "Excel"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same category generated for two unrelated jobs must share no question text at all.
TEST(QuestionsForJob, DifferentJobsGetDifferentQuestions) {
  for (const char* category : {"predicted", "frequent", "professional"}) {
    const auto a = contents(generate(kBackend, category, 8));
    const auto b = contents(generate(kOperations, category, 8));
    for (const auto& q : a) EXPECT_EQ(std::find(b.begin(), b.end(), q), b.end()) << category << ": " << q;
  }
}

// With a resume, predicted questions should cite the candidate's employer from the work entry, and
// the first guide should point to the resume.
TEST(QuestionsForJob, PredictedQuestionsAndGuidesUseTheResume) {
  const Json out = generate(kBackend, "predicted", 8, Json::array(), kResume);
  const auto qs = contents(out);
  EXPECT_TRUE(std::any_of(qs.begin(), qs.end(), [](const std::string& q) { return has(q, "杭州快付网络"); }));
  // get_ref binds to the string stored inside out, so it stays valid only while out lives. Here
  // that is until the end of the test.
  const auto& first = out["questions"][0]["answer_guide"].get_ref<const std::string&>();
  EXPECT_TRUE(has(first, "简历中的")) << first;
}

// Every 「name」 an answer quotes must come from the resume or the job: nothing invented.
void expect_only_known_names(const std::string& answer, const std::string& known) {
  // Captures each name quoted in corner brackets. It is static, so the pattern is compiled once
  // across all calls.
  static const std::regex kQuoted("「([^」]+)」");
  for (auto it = std::sregex_iterator(answer.begin(), answer.end(), kQuoted); it != std::sregex_iterator(); ++it)
    EXPECT_TRUE(has(known, (*it)[1].str())) << (*it)[1].str();
}

// Both fixtures as JSON text. A quoted name passes if it appears anywhere in either dump, keys
// included.
const std::string kKnown = kResume.dump() + kBackend.dump();

// Three question kinds (skill, challenge story, self-introduction), each tied to a resume fact the
// answer must reuse when a resume is given.
TEST(ModelAnswer, TakesItsExampleFromTheResumeOrSaysWhereYoursGoes) {
  struct Case {
    const char* question;
    std::string expected_from_resume;
  };
  for (const auto& c : {Case{"请讲讲Redis的核心原理或关键方法，以及你在项目中是如何使用它的。", "订单中心分库分表"},
                        Case{"讲一次你在工作中遇到的最大挑战，你是怎么克服的？", "以简历中的"},
                        Case{"请做一个 1–2 分钟的自我介绍。", "陈晓"}}) {
    const Json q = {{"content", c.question}};
    const auto with = offline::model_answer(q, kBackend, kResume)["answer"].get<std::string>();
    EXPECT_TRUE(has(with, c.expected_from_resume)) << with;
    EXPECT_TRUE(has(with, "离线")) << with;
    expect_only_known_names(with, kKnown);
    // Without a resume, the same question must produce a placeholder for the candidate's own
    // example or name. It must also never produce the resume employer from the other call.
    const auto without = offline::model_answer(q, kBackend, Json())["answer"].get<std::string>();
    EXPECT_TRUE(has(without, "你自己的例子") || has(without, "（你的姓名）")) << without;
    EXPECT_FALSE(has(without, "杭州快付网络"));
    // Without a resume, only names from the job may appear in corner brackets.
    expect_only_known_names(without, kBackend.dump());
  }
}

// The resume may only add guidance: the same vague answer must score identically with and without
// it.
TEST(AnswerAnalysis, PointsAtTheResumeWithoutChangingTheScore) {
  const Json q = {{"content", "讲一次你优化系统性能的经历。"}};
  const std::string vague = "我觉得性能优化很重要，要先分析瓶颈，然后针对性地优化，最后验证效果。";
  const Json plain = offline::analyze_answer_by_rules(q, kBackend, vague);
  const Json with = offline::analyze_answer_by_rules(q, kBackend, vague, kResume);
  EXPECT_EQ(plain["score"], with["score"]);
  EXPECT_TRUE(has(with["suggestions"].dump(), "简历中的")) << with["suggestions"].dump();
  EXPECT_FALSE(has(plain["suggestions"].dump(), "快付"));

  // An answer that names a real resume project but gives no result figure.
  const std::string told =
      "在订单中心分库分表项目中，大促前数据库扛不住流量，我负责拆分订单表。首先按用户维度分库，"
      "然后用Redis缓存热点数据，最后压测验证。";
  const Json story = offline::analyze_answer_by_rules(q, kBackend, told, kResume);
  // Naming a resume project should be recognised as a strength.
  EXPECT_TRUE(has(story["strengths"].dump(), "订单中心分库分表")) << story["strengths"].dump();
  // The missing result is the resume's own figure, quoted, not a new one.
  const auto improved = story["improved_answer"].get<std::string>();
  // The rewrite fills the missing result with the project's own QPS figure from kResume, not with
  // a new number.
  EXPECT_TRUE(has(improved, "峰值QPS提升3倍")) << improved;
}

// A non-story question with a minimal answer and a complete one.
struct PointsCase {
  const char* question;
  const char* thin;
  const char* full;
};

// Questions that are no story are judged on their own points: a fuller answer scores
// higher, and neither is told to add STAR parts.
TEST(AnswerAnalysis, JudgesNonStoryQuestionsOnTheirOwnPoints) {
  // Four questions covering salary, self-introduction, motivation and strengths/weaknesses, none
  // of which is a STAR story.
  for (const auto& c : {
           PointsCase{"你期望的薪资是多少？", "一万。",
                      "根据我三年的后端经验和目前杭州的市场行情，我的期望在25K到30K之间，更看重这个机会本身，整体方案可"
                      "以再沟通。"},
           PointsCase{
               "请做一个自我介绍。", "我叫陈晓。",
               "面试官您好，我叫陈晓，本科毕业于浙江大学计算机专业。在杭州快付网络负责对账服务重构，擅长Go和MySQL，"
               "希望加入贵公司做Go后端开发工程师。"},
           PointsCase{"你为什么选择我们公司？", "因为待遇好。",
                      "我关注杭州云栈科技的支付业务很久了，这个岗位负责清结算，和我在快付做过的对账经验直接相关，长期来"
                      "看也符合我的发展规划。"},
           PointsCase{"你最大的优点和缺点是什么？", "我的优点是认真。",
                      "我的优点是排查问题很有耐心，比如有一次连续两天定位了一个偶发的死锁。缺点是公开演讲还不够自如，我"
                      "正在通过组内分享来提升。"},
       }) {
    const Json q = {{"content", c.question}};
    const Json thin = offline::analyze_answer_by_rules(q, kBackend, c.thin, kResume);
    const Json full = offline::analyze_answer_by_rules(q, kBackend, c.full, kResume);
    // A 30-point gap is required. For example, a thin answer at 45 means the full one needs at
    // least 75, and at least 80 anyway by the next check.
    EXPECT_GE(full["score"].get<int>(), thin["score"].get<int>() + 30) << c.question;
    EXPECT_GE(full["score"].get<int>(), 80) << c.question << full.dump();
    for (const auto& out : {thin, full}) {
      // Suggestions and rewrite are concatenated so one check covers both for STAR wording.
      EXPECT_FALSE(has(out["suggestions"].dump() + out["improved_answer"].dump(), "STAR")) << out.dump();
      EXPECT_TRUE(has(out["summary"].get<std::string>(), "离线评估"));
    }
    // Strictly more suggestions for the thin answer: a fuller answer leaves less to point out.
    EXPECT_GT(thin["suggestions"].size(), full["suggestions"].size()) << c.question;
  }
}

// A chat request and the substrings its answer must contain.
struct ChatCase {
  const char* question;
  std::vector<std::string> expected;  // all must appear
};

class SmartAnswerRequests : public ::testing::TestWithParam<ChatCase> {};

TEST_P(SmartAnswerRequests, AnswerWithStructureFromTheJobAndResume) {
  const auto& c = GetParam();
  // An empty history makes every case a first-turn request.
  const auto a =
      offline::smart_answer_by_rules(kBackend, kResume, c.question, Json::array())["answer"].get<std::string>();
  for (const auto& e : c.expected) EXPECT_TRUE(has(a, e)) << e << "\n" << a;
  // The parenthesised offline marker, not just the bare word, must appear.
  EXPECT_TRUE(has(a, "（离线评估）"));
  expect_only_known_names(a, kKnown);
}

// There is no name generator, so these five cases run under numeric suffixes 0–4 in the order
// listed.
INSTANTIATE_TEST_SUITE_P(
    CommonRequests, SmartAnswerRequests,
    ::testing::Values(ChatCase{"帮我准备自我介绍", {"陈晓", "浙江大学", "杭州快付网络", "Go后端开发工程师"}},
                      ChatCase{"面试官问为什么选择我们公司，怎么回答？",
                               {"杭州云栈科技", "支付清结算", "你自己的例子"}},
                      ChatCase{"我的优点和缺点怎么说？", {"优点", "不足", "Go"}},
                      ChatCase{"如果被问到Kubernetes怎么办？我没怎么用过", {"Kubernetes", "如实说明"}},
                      ChatCase{"期望薪资怎么谈？", {"25–35K", "28K", "区间"}}));

// After a Redis question and its answer, a "shorter" request must stay on Redis and be framed as a
// continuation.
TEST(SmartAnswer, FollowsUpOnTheHistory) {
  const Json history = Json::array({{{"role", "user"}, {"content", "帮我讲讲Redis相关的项目经历怎么回答"}},
                                    {{"role", "assistant"}, {"content", "### 关于「Redis」的回答结构 …"}}});
  const auto again =
      offline::smart_answer_by_rules(kBackend, kResume, "说短一点", history)["answer"].get<std::string>();
  EXPECT_TRUE(has(again, "接着上一轮")) << again;
  EXPECT_TRUE(has(again, "精简版")) << again;
  EXPECT_TRUE(has(again, "Redis")) << again;

  const Json intro =
      Json::array({{{"role", "user"}, {"content", "帮我准备自我介绍"}}, {{"role", "assistant"}, {"content", "…"}}});
  const auto first =
      offline::smart_answer_by_rules(kBackend, kResume, "帮我准备自我介绍", Json::array())["answer"].get<std::string>();
  // A "change the example" follow-up must differ from the first-turn self-introduction yet remain
  // one, which the name check below confirms.
  const auto other = offline::smart_answer_by_rules(kBackend, kResume, "换个例子", intro)["answer"].get<std::string>();
  EXPECT_TRUE(has(other, "换一段经历")) << other;
  EXPECT_NE(first, other);
  EXPECT_TRUE(has(other, "陈晓"));  // still the same request: a self-introduction
}

// A null resume with the operations job: the self-introduction must use placeholders and still
// name the job title.
TEST(SmartAnswer, WithoutAResumeAsksForTheCandidatesOwnFacts) {
  const auto a = offline::smart_answer_by_rules(kOperations, Json(), "帮我准备自我介绍", Json::array())["answer"]
                     .get<std::string>();
  EXPECT_TRUE(has(a, "（你的姓名）")) << a;
  EXPECT_TRUE(has(a, "你自己的例子")) << a;
  EXPECT_TRUE(has(a, "新媒体运营"));
  EXPECT_TRUE(has(a, "离线"));
}

// ---- One STAR reader, content over length ----------------------------------------------------

TEST(AnswerAnalysis, TheStarCountAgreesWithTheRewrite) {
  // The same performance-story question is used for all four answers below, without a resume.
  const Json q = {{"content", "讲一次你优化系统性能的经历。"}};
  // Four answers ranging from a full STAR story to an opinion with no action or result. Each gives
  // a different split between counted parts and prompted gaps.
  for (const char* answer : {
           "当时我们的订单接口在大促时超时严重，我的任务是两周内把耗时降下来。首先我用Redis给热点数据加了缓存，然后拆了"
           "慢SQL，最后做了压测。结果接口平均耗时降低了40%。",
           "我用Redis加了缓存，接口快了很多。",
           "我觉得性能优化很重要，要先找瓶颈。",
           "订单中心重构我们团队做了两个月，拆成了微服务，效果挺好的。",
       }) {
    const Json out = offline::analyze_answer_by_rules(q, kBackend, answer);
    const auto summary = out["summary"].get<std::string>();
    // The summary must contain the coverage marker followed directly by a digit.
    const auto at = summary.find("STAR 结构覆盖 ");
    ASSERT_NE(at, std::string::npos) << summary;
    // Reads the single byte after the marker as a digit, so it handles counts 0–9. For example,
    // "…覆盖 3" gives 3. The marker length is measured in bytes, matching std::string::find.
    const int counted = summary[at + std::string("STAR 结构覆盖 ").size()] - '0';
    const auto improved = out["improved_answer"].get<std::string>();
    int prompted = 0;
    // Each of the four gap prompts (background, goal, steps, result) counts at most once. has
    // returns bool, which adds as 0 or 1.
    for (const char* gap : {"背景、时间", "具体目标", "关键步骤", "可量化的结果，如"}) prompted += has(improved, gap);
    // Every STAR part is either counted in the summary or prompted in the rewrite, never both and
    // never neither. For example, 3 counted plus 1 prompted equals 4.
    EXPECT_EQ(counted + prompted, 4) << answer << "\n" << summary << "\n" << improved;
  }
}

TEST(AnswerScore, ContentWeighsMoreThanLength) {
  const Json q = {{"content", "讲一次你优化系统性能的经历。"}};
  // About 95 characters, concrete and quantified.
  const std::string concrete =
      "去年大促前订单接口超时严重，我负责性能优化。我先用Redis给热点商品加了缓存，又把慢SQL拆分并补了索引，最后做全链路"
      "压测。"
      "接口平均耗时从300毫秒降到80毫秒，大促期间零故障。";
  // Longer, but no action of the candidate's own and no result.
  const std::string rambling =
      "性能优化这个事情其实挺复杂的，涉及的方面很多，比如缓存、数据库、网络、代码质量等等，每个方面都有很多可以讲的东西"
      "。"
      "我觉得最重要的是要有全局的视角，不能只看局部，还要和团队多沟通，大家一起努力，才能把系统做好。"
      "总之这方面我还是有一些心得的，也一直在学习，希望以后有机会能做更多这方面的工作，把学到的东西用起来。";
  const int a = offline::analyze_answer_by_rules(q, kBackend, concrete)["score"].get<int>();
  const int b = offline::analyze_answer_by_rules(q, kBackend, rambling)["score"].get<int>();
  // The concrete answer must reach 70 and beat the longer rambling one by more than 25 points.
  EXPECT_GE(a, 70) << a;
  EXPECT_GT(a, b + 25) << a << " vs " << b;
}

// ---- Question batches ------------------------------------------------------------------------

// A question's wording without what it quotes and the job's own names.
std::string wording_of(std::string q, const Json& job) {
  // Blanks every span in curly or corner quotes and replaces each job skill with a dot. Two
  // questions from the same template with different fills then compare equal; for example, a
  // question on Redis and one on MySQL both reduce to one wording.
  static const std::regex kQuotes("“[^”]*”|「[^」]*」");
  q = std::regex_replace(q, kQuotes, "“”");
  for (const auto& skill : texts_of(job.value("skills", Json::array())))
    for (std::size_t at = q.find(skill); at != std::string::npos; at = q.find(skill)) q.replace(at, skill.size(), "·");
  return q;
}

// For every job, category and batch size, no template wording may repeat within a batch, and a
// quoted clause must not end on its own semicolon or full stop. A follow-up check sends 30 backend
// professional questions: any that pairs a skill with the duties must not name MySQL, which
// appears only in the requirements.
TEST(QuestionsForJob, ABatchUsesEachWordingOnceAndQuotesWholeClauses) {
  for (const Json* job : {&kBackend, &kOperations, &kAccountant})
    for (const char* category : {"predicted", "frequent", "professional"})
      for (int count : {5, 8}) {
        // Fresh per batch: repeats are checked only within one call, not across batch sizes.
        std::set<std::string> wordings;
        for (const auto& q : contents(generate(*job, category, count, Json::array(), kResume))) {
          // set::insert reports false in .second when the reduced wording was already present.
          EXPECT_TRUE(wordings.insert(wording_of(q, *job)).second) << category << " " << count << ": " << q;
          // Quoted clauses must be cut before their closing punctuation.
          EXPECT_FALSE(has(q, "；”") || has(q, "。”")) << q;
        }
      }
  // A skill is paired only with a duty that names it.
  for (const auto& q : contents(generate(kBackend, "professional", 30)))
    if (has(q, "结合岗位职责") && has(q, "MySQL")) ADD_FAILURE() << q;
}

// ---- Model answers and chat follow-ups -------------------------------------------------------

TEST(ModelAnswer, FindsASkillInTheResumesRoleSummaryOrSkills) {
  // A job whose skills must be matched against the resume's role, summary and skills list rather
  // than only its work content.
  const Json analyst = {{"title", "数据分析师"}, {"skills", {"数据分析", "A/B测试", "SQL"}}};
  const Json resume = {
      {"parsed_data",
       {{"name", "王琳"},
        {"summary", "三年数据分析经验，擅长SQL与实验设计。"},
        {"skills", {"SQL", "Tableau"}},
        {"work", Json::array({entry("星辰零售", "数据分析师", "负责会员业务，搭建经营日报看板。")})}}}};
  for (const char* skill : {"数据分析", "A/B测试", "SQL"}) {
    const Json q = {
        {"content", std::string("请讲讲") + skill + "的核心原理或关键方法，以及你在项目中是如何使用它的。"}};
    const auto a = offline::model_answer(q, analyst, resume)["answer"].get<std::string>();
    // For none of the three skills may the answer claim that the resume does not yet mention it.
    EXPECT_FALSE(has(a, std::string("简历中暂未写到") + skill)) << skill << "\n" << a;
  }
}

// The effect of a "shorter" follow-up depends on what the previous turn asked for: an analysis of
// follow-up questions versus a spoken self-introduction.
TEST(SmartAnswer, ShorterActsOnTheKindOfTheLastAnswer) {
  const Json list = Json::array(
      {{{"role", "user"}, {"content", "分析这个岗位最可能追问的项目问题"}}, {{"role", "assistant"}, {"content", "…"}}});
  const auto shorter = offline::smart_answer_by_rules(kBackend, kResume, "说短一点", list)["answer"].get<std::string>();
  // A shortened analysis must not switch into the spoken-script lead-in and must still talk about
  // follow-up questions.
  EXPECT_FALSE(has(shorter, "面试时可以按这几句说")) << shorter;
  EXPECT_TRUE(has(shorter, "追问")) << shorter;
  const Json intro =
      Json::array({{{"role", "user"}, {"content", "帮我准备自我介绍"}}, {{"role", "assistant"}, {"content", "…"}}});
  const auto spoken = offline::smart_answer_by_rules(kBackend, kResume, "说短一点", intro)["answer"].get<std::string>();
  // A shortened self-introduction stays a script the candidate can say aloud.
  EXPECT_TRUE(has(spoken, "面试时可以按这几句说")) << spoken;
}

}  // namespace
}  // namespace lumora::ai
