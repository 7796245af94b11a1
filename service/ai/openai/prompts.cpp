/*
 * Builds the system and user prompt pair for each AI role. Every system text starts with kRules,
 * which asks for a single JSON object with no other output, forbids inventing experience the
 * resume lacks, and requires simplified Chinese with light Markdown; the answer-writing roles add
 * kAnswerShapes. User texts embed the job and resume through compact_job and compact_resume, cut
 * long free text with cut, and spell out the exact JSON keys expected back. The interviewer prompt
 * also lists job points the transcript has not covered yet, taken from offline::uncovered_points.
 */
#include "ai/openai/prompts.hpp"

#include "ai/offline/interview_coverage.hpp"

#include "ai/text/utf8.hpp"

namespace lumora::ai::prompts {
namespace {

// Shared prefix for all system texts: each prompt appends its own task after these rules, so the
// rules always come first.
const std::string kRules =
    "你是面向中文求职者的资深面试辅导顾问。规则：\n"
    "1. 只输出一个 JSON 对象，不要输出 JSON 以外的任何文字，不要使用代码块标记。\n"
    "2. "
    "绝不编造简历中没有的经历、公司、项目、职位、时间或数据；简历没有的信息留空，或在括号中提示用户用真实经历补充。\n"
    "3. 全部使用简体中文；文本中可以使用简单的 Markdown：# 标题、- 列表、1. 编号、**加粗**。\n";

// The structure that answers to the common interview requests should follow.
const std::string kAnswerShapes =
    "常见问题的回答结构：自我介绍（背景—一到两段相关经历—与岗位匹配的能力—求职动机，1–2 分钟）；"
    "为什么选择这家公司（公司业务—岗位理解—自身匹配—长期打算）；优缺点（与岗位相关的优点配真实例子，真实不致命的不足配"
    "改进做法）；"
    "技能题（要点—项目中的用法—难点与取舍—结果）；谈薪（先问清结构—给区间—讲依据—留余地）；其他经历题用 STAR。"
    "例子优先取自简历中真实的项目或经历并写出其名称；简历里没有时，用括号标明用户应在哪里放入自己的例子。\n";

// The limits passed in (4000, 6000, 8000) bound how much of a long free text reaches the model,
// and with it the size of each request.
std::string cut(std::string_view s, std::size_t chars) { return text::truncate_chars(s, chars); }

// Removes the keys avatar, resume_photo_url and id, and any key starting with "module_", at every
// depth of objects and arrays; rfind(prefix, 0) == 0 is the prefix test.
void strip_photos(Json& v) {
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end();) {
      // erase returns the next element, so the iterator advances only in the else branch;
      // advancing after an erase would skip an element.
      const auto& k = it.key();
      if (k == "avatar" || k == "resume_photo_url" || k == "id" || k.rfind("module_", 0) == 0)
        it = v.erase(it);
      else {
        // Only kept values are searched further, so nested photo and id keys are removed too.
        strip_photos(*it);
        ++it;
      }
    }
  } else if (v.is_array()) {
    for (auto& item : v) strip_photos(item);
  }
}

}  // namespace

// A non-object job gives {}. Only the listed members that exist are copied, while jd_text is
// always present, cut to 4000, and may be empty.
Json compact_job(const Json& job) {
  Json out = Json::object();
  if (!job.is_object()) return out;
  for (const char* key :
       {"title", "company", "salary", "experience", "education", "responsibilities", "requirements", "skills"})
    if (job.contains(key)) out[key] = job[key];
  out["jd_text"] = cut(text_at(job, "jd_text"), 4000);
  return out;
}

Json compact_resume(const Json& resume) {
  Json out = Json::object();
  if (!resume.is_object()) return out;
  // value() falls back to an empty object only when parsed_data is missing; a present non-object
  // value is replaced on the next line.
  Json profile = resume.value("parsed_data", Json::object());
  if (!profile.is_object()) profile = Json::object();
  strip_photos(profile);
  out["profile"] = std::move(profile);
  auto text = text_at(resume, "parsed_text");
  // Resume text that still holds the OCR-pending marker is left out entirely, so the model never
  // sees placeholder text in place of a resume.
  if (!text::contains(text, "等待OCR")) out["text"] = cut(text, 6000);
  return out;
}

Prompt recognize_jd(std::string_view jd_text) {
  return {kRules + "任务：把用户粘贴的岗位 JD 整理成结构化字段。",
          "请从下面的 JD 中提取信息，输出 JSON：{\"title\":岗位名称,\"company\":公司名称,\"salary\":薪资范围,"
          "\"experience\":经验要求,\"education\":学历要求,\"description\":两三句话的岗位概述,"
          "\"responsibilities\":[岗位职责，每条一项],\"requirements\":[任职要求，每条一项],"
          "\"skills\":[技能关键词，每个 2-8 个字]}。JD 中没有的字段留空字符串或空列表。\n\nJD：\n" +
              cut(jd_text, 6000)};
}

// The user's question is embedded without cutting, unlike the JD and resume texts.
Prompt smart_answer(const Json& job, const Json& resume, std::string_view question) {
  return {kRules + "任务：作为求职者的面试教练，结合岗位 JD 和求职者简历回答其问题，支持连续追问。\n" + kAnswerShapes +
              "只讨论与这个岗位的求职和面试准备有关的内容，其他话题礼貌地引导回来。结合前面的对话回答，"
              "用户说“换个例子”“说短一点”等时，在上一轮回答的基础上调整。",
          "岗位：" + dump_json(compact_job(job)) + "\n简历：" + dump_json(compact_resume(resume)) + "\n\n用户的问题：" +
              std::string(question) +
              "\n\n输出 JSON：{\"answer\":回答正文（Markdown，结构清晰，只引用简历中真实存在的经历）}。"};
}

// The keys asked for here are the ones shape::smart_fill reads, so renaming one on either side
// makes that field come back empty.
Prompt smart_fill(std::string_view resume_text) {
  return {kRules + "任务：把简历原文整理成在线简历的字段，只抄录原文已有的信息。",
          "输出 JSON：{\"name\",\"mobile\",\"email\",\"gender\":男/女/其他,\"birthdate\":YYYY-MM-DD,"
          "\"work_years\":应届/在校|1年以内|1-3年|3-5年|5-10年|10年以上,\"target_title\",\"intended_city\","
          "\"expected_salary\",\"available_date\",\"education\":[{\"name\":学校,\"secondary\":专业,\"role\":学历,"
          "\"start_date\",\"end_date\",\"content\"}],\"work\":[{\"name\":公司,\"secondary\":部门,\"role\":职位,"
          "\"start_date\",\"end_date\",\"content\"}],\"internship\":[同 work],\"projects\":[{\"name\":项目名称,"
          "\"secondary\":所属公司,\"role\":角色,\"start_date\",\"end_date\",\"content\"}],\"honors\":[证书或奖项],"
          "\"summary\":个人优势}。日期用 YYYY-MM-DD 或 YYYY-MM；原文没有的字段留空。\n\n简历原文：\n" +
              cut(resume_text, 8000)};
}

Prompt analyze_resume(std::string_view resume_text) {
  return {kRules + "任务：评估一份简历的质量。",
          "输出 JSON：{\"score\":0-100 的整数,\"summary\":整体评价,\"highlights\":[简历亮点],\"issues\":[主要问题],"
          "\"suggestions\":[可执行的优化建议]}。\n\n简历（在线简历的 JSON 或原文）：\n" +
              cut(resume_text, 8000)};
}

Prompt optimize_profile(const Json& profile) {
  return {kRules + "任务：润色简历中的一段文字，使其更专业、简洁、突出个人贡献，不得添加原文没有的事实和数字。",
          "输入：" + dump_json(profile) +
              "\n输出 JSON：{\"sections\":[{\"title\":与输入相同,\"content\":润色后的文字，可用“- ”分点}]}，"
              "顺序与输入一致。需要数据但原文没有时，用括号提示用户补充真实数据。"};
}

// Asks for exactly six dimensions; shape::match keeps at most six, so extra ones are dropped.
Prompt match_job(const Json& job, const Json& resume) {
  return {kRules + "任务：评估简历与目标岗位的匹配度。",
          "岗位：" + dump_json(compact_job(job)) + "\n简历：" + dump_json(compact_resume(resume)) +
              "\n\n输出 JSON：{\"score\":0-100,\"result\":{\"dimensions\":[{\"title\":维度名称,\"score\":0-100,"
              "\"analysis\":说明}]（恰好六项：专业技能、工作经验、项目经历、教育背景、职责匹配、简历完整度）,"
              "\"jd_coverage\":JD 关键词覆盖率 0-100,\"competitiveness\":{\"score\",\"analysis\"},"
              "\"interview_risk\":{\"score\",\"analysis\"},\"optimization_impact\":{\"score\",\"analysis\"},"
              "\"summary\":结论,\"core_keywords\":[简历已覆盖的 JD 关键词],\"missing_keywords\":[简历缺失的 JD 关键词],"
              "\"suggestions\":[优化建议]}}。"};
}

// Any category other than "frequent" or "professional" falls through to questions predicted from
// the job and the resume.
Prompt generate_questions(const QuestionRequest& r) {
  const std::string kind = r.category == "frequent"       ? "高频通用面试题"
                           : r.category == "professional" ? "考察专业能力的专业题"
                                                          : "结合岗位和简历预测面试官最可能问的题";
  // The newest questions are enough to steer away from repeats; the whole bank would cost tokens.
  Json existing = Json::array();
  // Keeps the last 50 entries: with 120 existing it sends indices 70 to 119, and with 30 it sends
  // all of them; a non-array bank sends [].
  if (r.existing.is_array())
    for (std::size_t i = r.existing.size() > 50 ? r.existing.size() - 50 : 0; i < r.existing.size(); ++i)
      existing.push_back(r.existing[i]);
  return {kRules + "任务：为求职者生成模拟面试题。",
          "岗位：" + dump_json(compact_job(r.job)) + "\n简历：" + dump_json(compact_resume(r.resume)) +
              "\n题库中已有的题目（不要重复）：" + dump_json(existing) + "\n\n请生成 " + std::to_string(r.count) +
              " 道" + kind +
              "。输出 JSON：{\"questions\":[{\"content\":题目,\"answer_guide\":考察点与回答思路（Markdown）,"
              "\"importance\":1-3 的整数，3 表示非常重要}]}。"};
}

Prompt answer_question(const Json& question, const Json& job, const Json& resume) {
  return {kRules + "任务：为面试题写一份参考回答。\n" + kAnswerShapes,
          "岗位：" + dump_json(compact_job(job)) + "\n简历：" + dump_json(compact_resume(resume)) + "\n面试题：" +
              text_at(question, "content") +
              "\n\n输出 JSON：{\"answer\":参考回答（Markdown，按 STAR "
              "结构，只使用简历中真实的经历；简历没有的细节用括号提示用户补充）}。"};
}

Prompt analyze_answer(const Json& question, const Json& job, const Json& resume, std::string_view answer) {
  return {
      kRules +
          "任务：点评求职者对面试题的回答。回答没有用具体经历时，建议用简历中真实存在的某段经历（写出名称），"
          "简历里也没有合适经历时，提示求职者放入自己的真实例子。",
      "岗位：" + dump_json(compact_job(job)) + "\n简历：" + dump_json(compact_resume(resume)) + "\n面试题：" +
          text_at(question, "content") + "\n求职者的回答：\n" + cut(answer, 4000) +
          "\n\n输出 JSON：{\"score\":0-100,\"summary\":总体点评,\"strengths\":[优点],\"suggestions\":[改进建议],"
          "\"improved_answer\":"
          "在原回答基础上优化后的版本（Markdown，只使用原回答和简历中已有的事实，缺少的部分用括号提示求职者补充）}。"};
}

namespace {

// The job's skills and duties the candidate's answers have not touched yet.
std::string uncovered_list(const InterviewTurnInput& in) {
  // Points are joined with the Chinese list comma, and a fixed "none" word is sent when nothing is
  // left uncovered.
  const auto gaps = offline::uncovered_points(in.job, in.transcript);
  if (gaps.empty()) return "无";
  std::string out;
  for (const auto& g : gaps) out += (out.empty() ? "" : "、") + g;
  return out;
}

}  // namespace

// The planned minutes and elapsed seconds let the model decide when to close the interview; an
// empty answer_detail is sent as the standard level.
Prompt interviewer(const InterviewTurnInput& in) {
  return {
      kRules +
          "任务：你是正在进行模拟面试的面试官。每次只说一段话：先对候选人上一轮回答做一句简短回应，再提出下一个问题；"
          "回答没有说清自己做了什么、结果如何时，先追问“你具体做了什么？结果如何？”（每个问题最多追问一次）。"
          "面试顺序：自我介绍、简历中的项目、候选人尚未谈到的岗位要点、行为面试题、最后请候选人提问并结束。"
          "同一个问题在一场面试中只问一次。不要使用 Markdown，语句适合朗读。",
      "岗位：" + dump_json(compact_job(in.job)) + "\n简历：" + dump_json(compact_resume(in.resume)) +
          "\n候选人尚未谈到的岗位要点（优先就其中一项提问）：" + uncovered_list(in) + "\n计划时长：" +
          std::to_string(in.planned_minutes) + " 分钟，已进行 " + std::to_string(in.elapsed_seconds) +
          " 秒；回答详细程度：" + (in.answer_detail.empty() ? "标准" : in.answer_detail) + "。\n对话记录：" +
          dump_json(in.transcript) +
          "\n\n对话为空时请做开场并请候选人自我介绍；时间已到时请进入收尾。输出 "
          "JSON：{\"content\":面试官这一轮要说的话}。"};
}

// Asks for exactly five dimensions, the number shape::review keeps; the duration is sent in
// seconds, as received.
Prompt review_interview(const Json& job, const Json& transcript, int duration_seconds) {
  return {kRules + "任务：根据模拟面试的完整记录写复盘报告，只依据候选人实际说过的内容评价。",
          "岗位：" + dump_json(compact_job(job)) + "\n面试时长：" + std::to_string(duration_seconds) +
              " 秒\n对话记录：" + dump_json(transcript) +
              "\n\n输出 JSON：{\"score\":0-100,\"review\":{\"dimensions\":[{\"title\",\"score\":0-100,\"analysis\"}]"
              "（恰好五项：专业能力、沟通表达、逻辑结构、岗位匹配、应变能力）,\"summary\":总体评价,"
              "\"highlights\":[表现亮点],\"improvements\":[提升建议]}}。"};
}

}  // namespace lumora::ai::prompts
