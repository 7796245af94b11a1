#include "ai/offline/model_answer.hpp"

#include "ai/offline/answer_analysis.hpp"
#include "ai/offline/offline_mark.hpp"
#include "ai/offline/resume_reading.hpp"
#include "ai/text/utf8.hpp"

#include <algorithm>

namespace lumora::ai::offline {
namespace {

// The experience that shares most keywords with the question and the job.
const Experience* bestExperience(const ResumeView& resume, const std::vector<std::string>& keywords,
                                 const std::string& question) {
    const Experience* best = nullptr;
    int best_hits = -1;
    for (const auto& x : resume.experiences) {
        const auto all = x.name + " " + x.role + " " + x.content;
        int hits = 0;
        for (const auto& k : keywords) hits += text::containsKeyword(all, k) ? 2 : 0;
        if (!x.name.empty() && text::contains(question, x.name)) hits += 5;
        if (hits > best_hits) {
            best_hits = hits;
            best = &x;
        }
    }
    return best;
}

std::string firstSentences(const std::string& content, std::size_t n) {
    std::string out;
    const auto all = text::sentences(content);
    for (std::size_t i = 0; i < all.size() && i < n; ++i) out += (out.empty() ? "" : "；") + all[i];
    return out;
}

}  // namespace

Json modelAnswer(const Json& question, const Json& job, const Json& resume_record) {
    const auto content = textAt(question, "content");
    const auto keywords = answerKeywords(question, job);
    const auto resume = readResume(resume_record);
    const Experience* x = bestExperience(resume, keywords, content);
    const auto title = textAt(job, "title").empty() ? std::string("目标岗位") : textAt(job, "title");

    std::string key_list;
    for (std::size_t i = 0; i < keywords.size() && i < 4; ++i) key_list += (i ? "、" : "") + keywords[i];

    std::string a = "### 回答框架\n";
    a += "先用一句话回应问题，再按 STAR 结构讲一段与「" + title + "」相关的真实经历。\n\n";
    if (x) {
        const std::string where = x->name.empty() ? x->kind : x->kind + "「" + x->name + "」";
        a += "1. **情境（S）**：以简历中的" + where + "为例" + (x->role.empty() ? "" : "，当时你担任" + x->role) + "。\n";
        const auto facts = firstSentences(x->content, 2);
        a += "2. **任务（T）**：" + (facts.empty() ? std::string("（请补充：你要解决的具体问题或目标）") : "简历写到：" + facts) + "\n";
        a += "3. **行动（A）**：分步骤讲你本人的做法" +
             (key_list.empty() ? std::string("") : "，在确有使用的前提下点明 " + key_list) + "。\n";
        a += "4. **结果（R）**：" +
             (text::measure(x->content).numbers > 0 ? std::string("引用简历中的真实数据说明成果，并补充你的复盘。")
                                                    : std::string("（请补充：可量化的真实结果，简历中暂未写明）")) +
             "\n";
    } else {
        a += "1. **情境（S）**：（请补充：一段你真实经历过的相关场景，简历中暂未找到可引用的经历）\n";
        a += "2. **任务（T）**：（请补充：你承担的目标或要解决的问题）\n";
        a += "3. **行动（A）**：分步骤讲你本人的做法" + (key_list.empty() ? std::string("") : "，可围绕 " + key_list + " 展开") + "。\n";
        a += "4. **结果（R）**：（请补充：可量化的真实结果和复盘）\n";
    }
    a += "\n### 收尾\n用一句话说明这段经历如何帮助你胜任「" + title + "」。\n\n";
    a += std::string(kOfflineTag) + "这是按规则生成的回答框架，只引用了简历中已有的内容，括号处请用真实经历补充。";

    Json out = Json::object();
    out["answer"] = a;
    return out;
}

}  // namespace lumora::ai::offline
