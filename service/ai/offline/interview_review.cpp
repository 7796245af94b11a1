#include "ai/offline/interview_review.hpp"

#include "ai/offline/answer_features.hpp"
#include "ai/offline/offline_mark.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <algorithm>
#include <cmath>

namespace lumora::ai::offline {
namespace {

int clampScore(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 100); }

Json dimension(const char* title, int score, const std::string& analysis) {
    Json d = Json::object();
    d["title"] = title;
    d["score"] = score;
    d["analysis"] = analysis;
    return d;
}

double expressionScore(std::size_t length) {
    if (length < 30) return 30;
    if (length < 80) return 55;
    if (length < 300) return 85;
    if (length <= 600) return 92;
    return 72;
}

}  // namespace

Json reviewByRules(const Json& job_in, const Json& transcript, int duration_seconds) {
    const Json job = job_in.is_object() ? job_in : Json::object();
    auto skills = textsOf(job.value("skills", Json::array()));
    if (skills.empty()) skills = findSkills(textAt(job, "jd_text"), 8);

    std::vector<std::string> answers;
    if (transcript.is_array())
        for (const auto& e : transcript)
            if (textAt(e, "role") == "user" && !text::trim(textAt(e, "content")).empty()) answers.push_back(textAt(e, "content"));

    Json review = Json::object();
    if (answers.empty()) {
        Json dims = Json::array();
        for (const char* t : {"专业能力", "沟通表达", "逻辑结构", "岗位匹配", "应变能力"})
            dims.push_back(dimension(t, 0, "本次面试没有作答记录"));
        review["dimensions"] = std::move(dims);
        review["summary"] = std::string(kOfflinePrefix) + "本次面试没有有效的作答记录，无法评估。建议完整回答几道题后再结束面试。";
        review["highlights"] = Json::array();
        review["improvements"] = toJsonList({"至少完成自我介绍和一道项目经历题，再结束面试以获得有效复盘"});
        Json out = Json::object();
        out["score"] = 0;
        out["review"] = std::move(review);
        return out;
    }

    std::string all_answers;
    double expression = 0, structure = 0;
    std::size_t total_length = 0, thin = 0, keyword_answers = 0, quantified = 0;
    for (const auto& a : answers) {
        const auto f = measureAnswer(a, skills);
        all_answers += a + "\n";
        total_length += f.length;
        expression += expressionScore(f.length);
        structure += std::min(100.0, 20.0 + f.star_parts * 17.0 + (f.enumerated ? 12.0 : 0.0));
        thin += f.length < 40 || (f.star_parts < 2 && f.length < 80);
        keyword_answers += !f.covered.empty();
        quantified += f.quantified > 0;
    }
    const double n = static_cast<double>(answers.size());
    const auto overall = measureAnswer(all_answers, skills);
    const double coverage = skills.empty() ? -1 : static_cast<double>(overall.covered.size()) / skills.size();

    const int professional = coverage < 0 ? clampScore(40 + 50 * quantified / n) : clampScore(30 + 70 * coverage);
    const int communication = clampScore(expression / n);
    const int logic = clampScore(structure / n);
    const int fit = clampScore(35 + 65 * (skills.empty() ? quantified / n : keyword_answers / n));
    const int adaptability = clampScore(20 + 70 * (1 - thin / n) + std::min(10.0, n * 2.5));
    const int score = clampScore((professional + communication + logic + fit + adaptability) / 5.0);

    std::string covered_list, missing_list;
    for (std::size_t i = 0; i < overall.covered.size() && i < 5; ++i) covered_list += (i ? "、" : "") + overall.covered[i];
    for (std::size_t i = 0; i < overall.missing.size() && i < 5; ++i) missing_list += (i ? "、" : "") + overall.missing[i];
    const auto avg_length = static_cast<std::size_t>(std::lround(total_length / n));

    Json dims = Json::array();
    dims.push_back(dimension("专业能力", professional,
                             coverage < 0 ? "岗位未列出技能关键词，按回答中的量化成果评估"
                                          : "回答覆盖了 " + std::to_string(overall.covered.size()) + "/" +
                                                std::to_string(skills.size()) + " 个岗位技能关键词"));
    dims.push_back(dimension("沟通表达", communication, "平均每个回答约 " + std::to_string(avg_length) + " 字"));
    dims.push_back(dimension("逻辑结构", logic, "按情境、任务、行动、结果的完整程度评估"));
    dims.push_back(dimension("岗位匹配", fit,
                             std::to_string(keyword_answers) + "/" + std::to_string(answers.size()) + " 个回答联系了岗位要求"));
    dims.push_back(dimension("应变能力", adaptability,
                             std::to_string(thin) + "/" + std::to_string(answers.size()) + " 个回答过于简短或缺少展开"));

    std::vector<std::string> highlights, improvements;
    if (communication >= 80) highlights.push_back("回答篇幅充分，表达完整");
    if (logic >= 70) highlights.push_back("多数回答能按 STAR 结构展开");
    if (!covered_list.empty()) highlights.push_back("结合了岗位关键词：" + covered_list);
    if (quantified >= 2) highlights.push_back("用数据说明了成果，说服力较强");
    if (thin == 0) highlights.push_back("每个问题都给出了有内容的回答");

    if (communication < 70) improvements.push_back("回答偏短，每题建议讲 1–2 分钟，说清背景、做法和结果");
    if (logic < 70) improvements.push_back("按 STAR 结构组织回答，先交代情境与任务，再讲行动和结果");
    if (!missing_list.empty()) improvements.push_back("准备与 " + missing_list + " 相关的真实案例");
    if (quantified == 0) improvements.push_back("用真实数据说明成果，如效率提升比例或用户规模");
    if (thin > 0) improvements.push_back("面试官追问时给出具体细节，避免一句话带过");
    if (duration_seconds > 0 && duration_seconds < 300) improvements.push_back("本次面试时长较短，建议完整走完全部问题");
    if (improvements.empty()) improvements.push_back("保持当前状态，针对岗位继续准备 2–3 个高质量案例");

    review["dimensions"] = std::move(dims);
    review["summary"] = std::string(kOfflinePrefix) + "本次面试共回答 " + std::to_string(answers.size()) +
                        " 个问题，平均每题约 " + std::to_string(avg_length) + " 字，综合得分 " + std::to_string(score) +
                        " 分。" + (score >= 75 ? "整体表现良好。" : score >= 55 ? "表现基本合格，结构和细节仍可加强。"
                                                                        : "回答深度不足，建议多做针对性练习。");
    review["highlights"] = toJsonList(highlights);
    review["improvements"] = toJsonList(improvements);
    Json out = Json::object();
    out["score"] = score;
    out["review"] = std::move(review);
    return out;
}

}  // namespace lumora::ai::offline
