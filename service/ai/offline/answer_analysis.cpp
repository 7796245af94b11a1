/*
 * Scores a practised interview answer by fixed rules and returns its score, summary, strengths,
 * suggestions and a reorganised answer as JSON. analyze_answer_by_rules gathers keywords and reads
 * the resume and the job. It then finds the experience the answer tells of, or else the best one
 * to suggest, and classifies the question with ask_of. Salary, self-introduction, motivation and
 * strengths-and-weaknesses questions go to analyze_by_points, which counts topic points; every
 * other kind is judged on STAR parts, keyword coverage and numbers. Both paths rebuild the answer
 * only from the candidate's own sentences plus bracketed prompts, and end with kOfflineTag.
 */
#include "ai/offline/answer_analysis.hpp"

#include "ai/offline/answer_drafts.hpp"
#include "ai/offline/answer_features.hpp"
#include "ai/offline/offline_mark.hpp"
#include "ai/offline/resume_reading.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <algorithm>
#include <cmath>

namespace lumora::ai::offline {

// Question skills come first (at most 6), then the job's skills list, or skills found in its JD
// text when that list is empty, until there are 8 distinct keywords; 6 from the question leave
// room for only 2 from the job.
std::vector<std::string> answer_keywords(const Json& question, const Json& job) {
  std::vector<std::string> keys;
  auto add = [&](const std::string& k) {
    if (!k.empty() && std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
  };
  for (const auto& k : find_skills(text_at(question, "content"), 6)) add(k);
  auto skills = texts_of(job.is_object() && job.contains("skills") ? job["skills"] : Json());
  if (skills.empty()) skills = find_skills(text_at(job, "jd_text"), 8);
  for (std::size_t i = 0; i < skills.size() && keys.size() < 8; ++i) add(skills[i]);
  return keys;
}

// Clauses are grouped by the StarPart that star_segments gives them. The unclassified opening is
// printed first, then S, T and A, and R last, each with its clauses or, when empty, a resume
// pointer or a prompt.
std::string star_outline(std::string_view answer, const Experience* told, const Experience* suggested) {
  const auto segments = star_segments(answer);
  // Measured without keywords, because only team_only and quantified are read below.
  const auto f = measure_answer(answer, {});
  std::vector<std::string> parts[5];
  // The StarPart value indexes the five-slot array; the loop below prints slots 0 to 3 with titles
  // and gaps of the same index.
  for (const auto& s : segments) parts[static_cast<int>(s.part)].push_back(s.text);
  static const char* titles[4] = {"情境（S）", "任务（T）", "行动（A）", "结果（R）"};
  static const char* gaps[4] = {"（请补充：事情发生的背景、时间和你所在的团队）",
                                "（请补充：你承担的具体目标或要解决的问题）",
                                "（请补充：你本人采取的关键步骤，按先后顺序说明）",
                                "（请补充：可量化的结果，如效率提升、成本下降或用户增长的真实数据）"};
  std::string out;
  // What opens the answer before any part (an opinion, a preamble) stays in front, as said.
  const auto& opening = parts[static_cast<int>(StarPart::none)];
  if (!opening.empty()) {
    out += "\n**开头**\n";
    for (const auto& s : opening) out += "- " + s + "\n";
  }
  for (int i = 0; i < 4; ++i) {
    out += "\n**" + std::string(titles[i]) + "**\n";
    // A missing result is taken from the told experience only when its content holds a number; the
    // first sentence with a number is quoted, shortened by cut_at_clause to 60.
    if (parts[i].empty() && i == 3 && told && text::measure(told->content).numbers > 0) {
      // The resume already holds a result of this very experience: point at it, in its words.
      for (const auto& s : text::sentences(told->content))
        if (text::measure(s).numbers > 0) {
          out += "- （简历中这段经历写到：" + text::cut_at_clause(s, 60) + "，可以直接用作结果）\n";
          break;
        }
    } else if (parts[i].empty() && i == 0 && !told && suggested) {
      out += "（请补充：背景。可以用简历中的" + suggested->kind +
             (suggested->name.empty() ? "" : "「" + suggested->name + "」") + "作为例子，讲清当时的团队和目标）\n";
    } else if (parts[i].empty()) {
      out += std::string(gaps[i]) + "\n";
    } else {
      for (const auto& s : parts[i]) out += "- " + s + "\n";
      // A "we"-only action asks for the candidate's own part, and a result with no number anywhere
      // in the answer asks for data.
      if (i == 2 && f.team_only) out += "（请补充：其中你本人负责的部分，用“我”来讲）\n";
      if (i == 3 && f.quantified == 0) out += "（请补充：能说明这个结果的真实数据）\n";
    }
  }
  return out;
}

namespace {

// The resume experience the answer tells about, if any: its name or a long stretch of its text appears.
const Experience* told_experience(const ResumeView& resume, std::string_view answer) {
  // Returns the first experience in resume order that matches. A match is a name of at least two
  // characters found verbatim, or the first sentence cut to 12 characters when that opening still
  // has at least 8, so a 5-character first sentence never matches.
  for (const auto& x : resume.experiences) {
    if (!x.name.empty() && text::char_count(x.name) >= 2 && text::contains(answer, x.name)) return &x;
    const auto fact = lead_fact(x, 12);
    if (text::char_count(fact) >= 8 && text::contains(answer, fact)) return &x;
  }
  return nullptr;
}

std::string improved_answer(std::string_view answer, const AnswerFeatures& f, const Experience* told,
                            const Experience* suggested) {
  // Missing job keywords are offered only as an aside, and kOfflineTag always closes the text.
  std::string out =
      "以下按 STAR 结构重新整理了你的原话，括号处请用真实经历补充：\n" + star_outline(answer, told, suggested);
  if (!f.missing.empty()) out += "\n可结合的岗位关键词：" + join_list(f.missing) + "（仅在确有相关经历时提及）\n";
  out += '\n';
  out += kOfflineTag;
  return out;
}

// Questions that are not a story (salary, self-introduction, motivation, strengths and
// weaknesses) are judged on the points such an answer needs, not on STAR parts.
struct Point {
  const char* section;   // heading in the improved outline
  const char* strength;  // said when the answer has it
  const char* advice;    // said when it lacks it
  // Any one of these substrings in the answer counts the point as covered.
  std::vector<std::string_view> words;
  // Set by analyze_by_points before the strengths and the outline are built.
  bool hit = false;
};

// Each of the four non-story kinds has four points; any other kind gets an empty list, which sends
// the caller down the STAR path.
std::vector<Point> points_for(AskKind kind) {
  switch (kind) {
    case AskKind::salary:
      return {{"期望", "给出了明确的期望", "给出明确的期望数字，最好是一个区间", {"万", "千", "K", "k", "元", "薪"}},
              {"区间",
               "用区间表达，留有空间",
               "用区间代替单个数字，例如“X–Y 之间”",
               {"-", "–", "~", "到", "至", "之间", "左右"}},
              {"依据",
               "说明了期望的依据",
               "说明依据：经验年限、岗位要求、市场行情或当前薪资",
               {"因为", "依据", "根据", "经验", "行情", "市场", "目前", "当前", "现在"}},
              {"余地",
               "表达了可沟通的态度",
               "表达更看重机会本身、整体方案可以沟通",
               {"沟通", "商量", "可谈", "整体", "结构", "看重", "机会"}}};
    case AskKind::self_intro:
      return {{"背景",
               "交代了教育或工作背景",
               "先用一句话交代学校专业或工作年限",
               {"毕业", "大学", "学院", "专业", "本科", "硕士", "年经验", "工作"}},
              {"经历",
               "讲到了具体经历",
               "挑一到两段与岗位最相关的经历，各用一句话讲成果",
               {"负责", "项目", "实习", "主导", "参与", "完成"}},
              {"能力", "点明了自己的能力", "点明与岗位要求对应的能力或技能", {"擅长", "熟悉", "掌握", "精通", "能力"}},
              {"动机",
               "说明了求职动机",
               "结尾说明为什么想做这个岗位",
               {"希望", "想", "加入", "应聘", "这个岗位", "贵公司"}}};
    case AskKind::motivation:
      return {
          {"公司与业务",
           "谈到了公司或业务",
           "说出你了解到的公司产品、业务或行业位置，要具体",
           {"贵公司", "公司的", "产品", "业务", "行业", "品牌"}},
          {"岗位", "谈到了对岗位的理解", "结合 JD 的职责说明你对岗位的理解", {"岗位", "职位", "这份工作", "职责"}},
          {"自身匹配",
           "说明了自己与岗位的匹配",
           "用一段经历说明你为什么能做好",
           {"我的经历", "我在", "经验", "擅长", "做过", "负责过"}},
          {"长期打算", "讲到了长期打算", "讲清这份工作和你未来规划的关系", {"长期", "规划", "成长", "未来", "发展"}}};
    case AskKind::strengths_weaknesses:
      return {
          {"优点", "讲到了优点", "先讲一个与岗位相关的优点", {"优点", "优势", "长处", "擅长"}},
          {"例子", "用例子支撑", "给优点配一个真实的例子", {"比如", "例如", "有一次", "曾经", "当时"}},
          {"不足", "坦诚谈了不足", "谈一个真实、不致命的不足", {"缺点", "不足", "短板", "劣势"}},
          {"改进", "说明了改进做法", "说明你正在怎样改进以及效果", {"改进", "正在", "学习", "提升", "克服", "弥补"}}};
    default:
      return {};
  }
}

// Chinese name of the kind, used in the summary and the outline header; empty for kinds without
// points.
const char* kind_label(AskKind kind) {
  switch (kind) {
    case AskKind::salary:
      return "谈薪";
    case AskKind::self_intro:
      return "自我介绍";
    case AskKind::motivation:
      return "求职动机";
    case AskKind::strengths_weaknesses:
      return "优缺点";
    default:
      return "";
  }
}

// Points are taken by value because the job's company and title are appended to their word lists;
// those string_views refer into job, which outlives the call.
Json analyze_by_points(AskKind kind, std::vector<Point> points, const JobView& job, std::string_view answer,
                       const AnswerFeatures& f, const Experience* told, const Experience* suggested) {
  // Motivation also counts the company name for its company point and the job title for its role
  // point; self-introduction counts the title for its motivation point.
  if (kind == AskKind::motivation && !job.company.empty()) points[0].words.push_back(job.company);
  if (kind == AskKind::motivation || kind == AskKind::self_intro)
    points[kind == AskKind::motivation ? 1 : 3].words.push_back(job.title);
  int hits = 0;
  for (auto& p : points) {
    p.hit = text::contains_any(answer, p.words);
    hits += p.hit ? 1 : 0;
  }
  // Length counts for a fifth; the points for the rest. Spoken answers of 60–400 characters fit.
  const double l = static_cast<double>(f.length);
  // The length share is at most 20. It rises linearly below 60 characters (30 gives 10) and is
  // full from 60 to 400. Beyond that it loses one per 40 characters, down to a floor of 8 (600
  // gives 15, and 880 or more gives 8).
  const double length = l < 60 ? 20.0 * l / 60.0 : l <= 400 ? 20.0 : std::max(8.0, 20.0 - (l - 400.0) / 40.0);
  // Each covered point adds 80 divided by the point count (never zero here): a 200-character
  // answer covering 3 of 4 points scores 20 + 60 = 80.
  const int score = std::clamp(static_cast<int>(std::lround(length + 80.0 * hits / points.size())), 0, 100);

  std::vector<std::string> strengths, suggestions;
  // Each point lands in exactly one list, its strength when covered and its advice otherwise.
  for (const auto& p : points) (p.hit ? strengths : suggestions).push_back(p.hit ? p.strength : p.advice);
  if (f.length < 60) suggestions.push_back("回答偏短，建议说到一分钟左右（约 150–300 字）");
  if (f.length > 600) suggestions.push_back("回答偏长，建议压缩到两分钟内能说完");
  // A told experience is praised; otherwise the suggested one is proposed, except for salary
  // questions.
  if (told)
    strengths.push_back("用了简历中的" + told->kind + (told->name.empty() ? "" : "「" + told->name + "」") +
                        "作为例子，与简历一致");
  else if (suggested && kind != AskKind::salary)
    suggestions.push_back("可以提到简历中的" + suggested->kind +
                          (suggested->name.empty() ? "" : "「" + suggested->name + "」") + "，让回答更具体");
  // A motivation resting on pay, commute or stability words draws an extra suggestion even when
  // all points are covered.
  if (kind == AskKind::motivation && text::contains_any(answer, {"钱多", "薪资高", "待遇好", "离家近", "稳定"}))
    suggestions.push_back("动机不要落在待遇或通勤上，面试官更想听你对业务和岗位的兴趣");

  const std::string verdict = score >= 80 ? "整体表现较好" : score >= 60 ? "基本合格，仍有提升空间" : "需要重点加强";
  Json out = Json::object();
  out["score"] = score;
  out["summary"] = std::string(kOfflinePrefix) + "这是一道" + kind_label(kind) + "题，回答约 " +
                   std::to_string(f.length) + " 字，覆盖 " + std::to_string(hits) + "/" +
                   std::to_string(points.size()) + " 个要点。" + verdict + "。";
  out["strengths"] = to_json_list(strengths);
  out["suggestions"] = to_json_list(suggestions);

  // The candidate's own sentences under the point they serve; gaps stay as prompts.
  std::vector<std::vector<std::string>> placed(points.size());
  // Each sentence goes under the first point whose words it contains, so no sentence appears
  // twice; a sentence that matches no point is left out of the outline.
  for (const auto& s : text::sentences(answer))
    for (std::size_t i = 0; i < points.size(); ++i)
      if (text::contains_any(s, points[i].words)) {
        placed[i].push_back(s);
        break;
      }
  std::string improved =
      "以下按" + std::string(kind_label(kind)) + "题的要点整理了你的原话，括号处请用真实情况补充：\n";
  for (std::size_t i = 0; i < points.size(); ++i) {
    // A covered point with no sentence of its own usually had its word in a sentence already
    // placed under an earlier point, so it gets no heading.
    if (points[i].hit && placed[i].empty()) continue;  // said within a sentence shown above
    improved += "\n**" + std::string(points[i].section) + "**\n";
    if (placed[i].empty()) improved += "（请补充：" + std::string(points[i].advice) + "）\n";
    for (const auto& s : placed[i]) improved += "- " + s + "\n";
  }
  out["improved_answer"] = improved + "\n" + kOfflineTag;
  return out;
}

}  // namespace

// told is sought first, and suggested is computed only when no experience is told, so at most one
// of them is set.
Json analyze_answer_by_rules(const Json& question, const Json& job, std::string_view answer,
                             const Json& resume_record) {
  const auto keywords = answer_keywords(question, job);
  const auto resume = read_resume(resume_record);
  const Experience* told = told_experience(resume, answer);
  const Experience* suggested = told ? nullptr : best_experience(resume, keywords, text_at(question, "content"));
  const auto f = measure_answer(answer, keywords);
  const auto job_view = read_job(job);
  const Ask ask = ask_of(text_at(question, "content"), job_view);
  // Only the four point kinds leave here early; skill, follow-up and story questions continue on
  // the STAR path below.
  if (auto points = points_for(ask.kind); !points.empty())
    return analyze_by_points(ask.kind, std::move(points), job_view, answer, f, told, suggested);
  const int score = answer_score(f, !keywords.empty());

  std::string verdict = score >= 80 ? "整体表现较好" : score >= 60 ? "基本合格，仍有提升空间" : "需要重点加强";
  std::string summary = std::string(kOfflinePrefix) + "回答约 " + std::to_string(f.length) + " 字，STAR 结构覆盖 " +
                        std::to_string(f.star_parts) + "/4 部分，";
  // Keyword coverage enters the summary only when there were keywords, so no 0/0 is shown.
  if (!keywords.empty())
    summary += "命中岗位关键词 " + std::to_string(f.covered.size()) + "/" + std::to_string(keywords.size()) + " 个，";
  summary += "含 " + std::to_string(f.quantified) + " 处数字。" + verdict + "。";

  std::vector<std::string> strengths, suggestions;
  // A short answer still counts as complete when it covers three or more STAR parts: 60 to 99
  // characters need three parts, and 100 or more need none.
  if (f.length >= 100 || (f.length >= 60 && f.star_parts >= 3)) strengths.push_back("回答信息量较完整");
  // A quoted fact is praised only when the answer also has a result part or a number.
  if (const auto fact = quotable_fact(answer); !fact.empty() && (f.has_result || f.quantified > 0))
    strengths.push_back("讲到了具体的成果：“" + fact + "”");
  if (f.star_parts >= 3) strengths.push_back("能按情境、任务、行动、结果的顺序展开");
  if (f.enumerated) strengths.push_back("使用了“首先、其次”等分点表达，条理清晰");
  if (f.quantified >= 2) strengths.push_back("用数字说明了成果，说服力较强");
  if (!f.covered.empty()) strengths.push_back("结合了岗位关键词：" + join_list(f.covered));

  // This is exactly the negation of the completeness rule above, so each answer gets either that
  // praise or this advice.
  if (f.length < 60 || (f.length < 100 && f.star_parts < 3))
    suggestions.push_back("回答偏短，建议展开到 150–400 字，讲清背景、做法和结果");
  if (f.length > 800) suggestions.push_back("回答偏长，建议压缩到 2–3 分钟能说完的篇幅，突出重点");
  if (!f.has_situation) suggestions.push_back("先交代事情的背景和你所在的团队");
  if (!f.has_task) suggestions.push_back("说明你承担的具体目标或要解决的问题");
  if (!f.has_action) suggestions.push_back("重点讲你本人采取的行动，按步骤说明");
  if (!f.has_result) suggestions.push_back("补充结果与复盘，说明带来了什么改变");
  if (f.team_only) suggestions.push_back("多讲你本人做了什么：用“我”说明你负责的部分，而不只是“我们”");
  if (f.quantified == 0) suggestions.push_back("加入可量化的真实数据，如提升比例、用户量或节省的时间");
  if (!f.missing.empty())
    suggestions.push_back("可结合岗位关键词：" + join_list(f.missing) + "（仅在确有相关经历时提及）");
  // One resume case applies. A told experience is praised; otherwise the suggested one is
  // proposed, but only when the answer lacks a situation. Failing both, an empty resume with no
  // situation asks for a real experience; any other answer gets no resume remark.
  if (told) {
    strengths.push_back("用了简历中的" + told->kind + (told->name.empty() ? "" : "「" + told->name + "」") +
                        "作为例子，与简历一致");
  } else if (suggested && !f.has_situation) {
    suggestions.push_back("回答缺少具体经历，可以讲简历中的" + suggested->kind +
                          (suggested->name.empty() ? "" : "「" + suggested->name + "」") +
                          "，用真实的背景、做法和结果支撑观点");
  } else if (resume.empty() && !f.has_situation) {
    suggestions.push_back("回答缺少具体经历：请放入一段你自己真实做过的事，讲清背景、做法和结果");
  }

  Json out = Json::object();
  out["score"] = score;
  out["summary"] = summary;
  out["strengths"] = to_json_list(strengths);
  out["suggestions"] = to_json_list(suggestions);
  out["improved_answer"] = improved_answer(answer, f, told, suggested);
  return out;
}

}  // namespace lumora::ai::offline
