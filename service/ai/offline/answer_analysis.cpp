#include "ai/offline/answer_analysis.hpp"

#include "ai/offline/answer_drafts.hpp"
#include "ai/offline/answer_features.hpp"
#include "ai/offline/offline_mark.hpp"
#include "ai/offline/resume_reading.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <algorithm>

namespace lumora::ai::offline {

std::vector<std::string> answerKeywords(const Json& question, const Json& job) {
    std::vector<std::string> keys;
    auto add = [&](const std::string& k) {
        if (!k.empty() && std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    };
    for (const auto& k : findSkills(textAt(question, "content"), 6)) add(k);
    auto skills = textsOf(job.is_object() && job.contains("skills") ? job["skills"] : Json());
    if (skills.empty()) skills = findSkills(textAt(job, "jd_text"), 8);
    for (std::size_t i = 0; i < skills.size() && keys.size() < 8; ++i) add(skills[i]);
    return keys;
}

namespace {

// The resume experience the answer tells about, if any: its name or a long stretch of its text appears.
const Experience* toldExperience(const ResumeView& resume, std::string_view answer) {
    for (const auto& x : resume.experiences) {
        if (!x.name.empty() && text::charCount(x.name) >= 2 && text::contains(answer, x.name)) return &x;
        const auto fact = leadFact(x, 12);
        if (text::charCount(fact) >= 8 && text::contains(answer, fact)) return &x;
    }
    return nullptr;
}

std::string improvedAnswer(std::string_view answer, const AnswerFeatures& f, const Experience* told, const Experience* suggested) {
    std::vector<std::string> parts[4];
    for (const auto& s : text::sentences(answer)) parts[static_cast<int>(starPartOf(s))].push_back(s);
    static const char* titles[4] = {"情境（S）", "任务（T）", "行动（A）", "结果（R）"};
    static const char* gaps[4] = {"（请补充：事情发生的背景、时间和你所在的团队）",
                                  "（请补充：你承担的具体目标或要解决的问题）",
                                  "（请补充：你本人采取的关键步骤，按先后顺序说明）",
                                  "（请补充：可量化的结果，如效率提升、成本下降或用户增长的真实数据）"};
    std::string out = "以下按 STAR 结构重新整理了你的原话，括号处请用真实经历补充：\n";
    for (int i = 0; i < 4; ++i) {
        out += "\n**" + std::string(titles[i]) + "**\n";
        if (parts[i].empty() && i == 3 && told && text::measure(told->content).numbers > 0) {
            // The resume already holds a result of this very experience: point at it, in its words.
            for (const auto& s : text::sentences(told->content))
                if (text::measure(s).numbers > 0) {
                    out += "- （简历中这段经历写到：" + text::truncateChars(s, 60) + "，可以直接用作结果）\n";
                    break;
                }
        } else if (parts[i].empty() && i == 0 && !told && suggested) {
            out += "（请补充：背景。可以用简历中的" + suggested->kind + (suggested->name.empty() ? "" : "「" + suggested->name + "」") +
                   "作为例子，讲清当时的团队和目标）\n";
        } else if (parts[i].empty()) out += std::string(gaps[i]) + "\n";
        else
            for (const auto& s : parts[i]) out += "- " + s + "\n";
    }
    if (!f.missing.empty())
        out += "\n可结合的岗位关键词：" + joinList(f.missing) + "（仅在确有相关经历时提及）\n";
    out += "\n" + std::string(kOfflineTag);
    return out;
}

}  // namespace

Json analyzeAnswerByRules(const Json& question, const Json& job, std::string_view answer, const Json& resume_record) {
    const auto keywords = answerKeywords(question, job);
    const auto resume = readResume(resume_record);
    const Experience* told = toldExperience(resume, answer);
    const Experience* suggested = told ? nullptr : bestExperience(resume, keywords, textAt(question, "content"));
    const auto f = measureAnswer(answer, keywords);
    const int score = answerScore(f, !keywords.empty());

    std::string verdict = score >= 80 ? "整体表现较好" : score >= 60 ? "基本合格，仍有提升空间" : "需要重点加强";
    std::string summary = std::string(kOfflinePrefix) + "回答约 " + std::to_string(f.length) + " 字，STAR 结构覆盖 " +
                          std::to_string(f.star_parts) + "/4 部分，";
    if (!keywords.empty())
        summary += "命中岗位关键词 " + std::to_string(f.covered.size()) + "/" + std::to_string(keywords.size()) + " 个，";
    summary += "含 " + std::to_string(f.quantified) + " 处数字。" + verdict + "。";

    std::vector<std::string> strengths, suggestions;
    if (f.length >= 100) strengths.push_back("回答篇幅充分，信息量较完整");
    if (f.star_parts >= 3) strengths.push_back("能按情境、任务、行动、结果的顺序展开");
    if (f.enumerated) strengths.push_back("使用了“首先、其次”等分点表达，条理清晰");
    if (f.quantified >= 2) strengths.push_back("用数字说明了成果，说服力较强");
    if (!f.covered.empty()) strengths.push_back("结合了岗位关键词：" + joinList(f.covered));

    if (f.length < 100) suggestions.push_back("回答偏短，建议展开到 150–400 字，讲清背景、做法和结果");
    if (f.length > 800) suggestions.push_back("回答偏长，建议压缩到 2–3 分钟能说完的篇幅，突出重点");
    if (!f.has_situation) suggestions.push_back("先交代事情的背景和你所在的团队");
    if (!f.has_task) suggestions.push_back("说明你承担的具体目标或要解决的问题");
    if (!f.has_action) suggestions.push_back("重点讲你本人采取的行动，按步骤说明");
    if (!f.has_result) suggestions.push_back("补充结果与复盘，说明带来了什么改变");
    if (f.quantified == 0) suggestions.push_back("加入可量化的真实数据，如提升比例、用户量或节省的时间");
    if (!f.missing.empty()) suggestions.push_back("可结合岗位关键词：" + joinList(f.missing) + "（仅在确有相关经历时提及）");
    if (told) {
        strengths.push_back("用了简历中的" + told->kind + (told->name.empty() ? "" : "「" + told->name + "」") + "作为例子，与简历一致");
    } else if (suggested && !f.has_situation) {
        suggestions.push_back("回答缺少具体经历，可以讲简历中的" + suggested->kind +
                              (suggested->name.empty() ? "" : "「" + suggested->name + "」") + "，用真实的背景、做法和结果支撑观点");
    } else if (resume.empty() && !f.has_situation) {
        suggestions.push_back("回答缺少具体经历：请放入一段你自己真实做过的事，讲清背景、做法和结果");
    }

    Json out = Json::object();
    out["score"] = score;
    out["summary"] = summary;
    out["strengths"] = toJsonList(strengths);
    out["suggestions"] = toJsonList(suggestions);
    out["improved_answer"] = improvedAnswer(answer, f, told, suggested);
    return out;
}

}  // namespace lumora::ai::offline
