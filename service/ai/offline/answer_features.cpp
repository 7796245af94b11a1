#include "ai/offline/answer_features.hpp"

#include "ai/text/utf8.hpp"

#include <algorithm>
#include <cmath>

namespace lumora::ai::offline {
namespace {

const std::vector<std::string_view> kSituation = {"当时", "背景", "情境", "场景", "那时", "期间", "之前", "项目中", "公司里"};
const std::vector<std::string_view> kTask = {"任务", "目标", "需要我", "负责", "挑战", "问题是", "要求我", "职责"};
const std::vector<std::string_view> kAction = {"首先", "然后", "接着", "采取", "行动", "我做了", "方案", "通过", "推动",
                                              "设计了", "搭建", "组织", "协调", "分析了", "制定", "优化了", "实现了"};
const std::vector<std::string_view> kResult = {"结果", "最终", "成果", "提升", "降低", "增长", "减少", "节省",
                                              "上线", "获得", "%", "％", "提高", "缩短", "收获", "复盘"};
const std::vector<std::string_view> kEnumeration = {"首先", "其次", "第一", "第二", "第三", "最后", "一方面", "另一方面", "1.", "2.", "1、", "2、"};

}  // namespace

StarPart starPartOf(std::string_view sentence) {
    if (text::containsAny(sentence, kResult)) return StarPart::Result;
    if (text::containsAny(sentence, kSituation)) return StarPart::Situation;
    if (text::containsAny(sentence, kTask)) return StarPart::Task;
    return StarPart::Action;
}

AnswerFeatures measureAnswer(std::string_view answer, const std::vector<std::string>& keywords) {
    AnswerFeatures f;
    const auto m = text::measure(answer);
    f.length = m.cjk_chars + m.ascii_words;
    f.quantified = static_cast<int>(m.numbers);
    f.has_situation = text::containsAny(answer, kSituation);
    f.has_task = text::containsAny(answer, kTask);
    f.has_action = text::containsAny(answer, kAction);
    f.has_result = text::containsAny(answer, kResult);
    f.star_parts = f.has_situation + f.has_task + f.has_action + f.has_result;
    f.enumerated = text::countOccurrences(answer, kEnumeration) >= 2;
    for (const auto& k : keywords) {
        if (text::containsKeyword(answer, k)) f.covered.push_back(k);
        else f.missing.push_back(k);
    }
    return f;
}

int answerScore(const AnswerFeatures& f, bool has_keywords) {
    const double L = static_cast<double>(f.length);
    double length;
    if (L < 30) length = 5.0 * L / 30.0;
    else if (L < 100) length = 5.0 + 10.0 * (L - 30.0) / 70.0;
    else if (L < 250) length = 15.0 + 10.0 * (L - 100.0) / 150.0;
    else if (L <= 800) length = 25.0;
    else length = std::max(15.0, 25.0 - (L - 800.0) / 100.0);

    const double structure = f.star_parts * 6.0 + (f.enumerated ? 6.0 : 0.0);
    const double total_keywords = static_cast<double>(f.covered.size() + f.missing.size());
    const double keywords = has_keywords && total_keywords > 0 ? 25.0 * f.covered.size() / total_keywords : 12.0;
    const double numbers = std::min(f.quantified, 4) * 5.0;
    // A very short answer cannot earn full marks for its markers.
    const double brevity = L < 30 ? 0.5 : 1.0;
    const double score = length + (structure + keywords + numbers) * brevity;
    return std::clamp(static_cast<int>(std::lround(score)), 0, 100);
}

}  // namespace lumora::ai::offline
