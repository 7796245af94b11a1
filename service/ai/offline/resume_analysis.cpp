#include "ai/offline/resume_analysis.hpp"

#include "ai/offline/offline_mark.hpp"
#include "ai/offline/resume_reading.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <algorithm>
#include <cmath>

namespace lumora::ai::offline {
namespace {

const std::vector<std::string_view> kActionVerbs = {"负责", "主导", "设计", "推动", "优化", "实现", "搭建", "完成",
                                                   "带领", "策划", "制定", "落地", "提升", "重构", "开发"};

}  // namespace

Json analyzeResumeByRules(std::string_view resume_text) {
    const auto view = readResumeText(resume_text);
    const auto& p = view.profile;
    const bool has_name = !textAt(p, "name").empty();
    const bool has_mobile = !textAt(p, "mobile").empty();
    const bool has_email = !textAt(p, "email").empty();
    const bool has_target = !textAt(p, "target_title").empty() || !textAt(p, "title").empty();

    std::size_t rich = 0, content_chars = 0;
    int numbers = 0;
    std::size_t verbs = 0;
    for (const auto& x : view.experiences) {
        const auto m = text::measure(x.content);
        content_chars += m.cjk_chars + m.ascii_words;
        numbers += static_cast<int>(m.numbers);
        verbs += text::countOccurrences(x.content, kActionVerbs);
        if (m.cjk_chars + m.ascii_words >= 30) ++rich;
    }
    const auto skills = findSkills(view.text, 10);

    double score = 0;
    score += (has_name + has_mobile + has_email) * 4.0;
    score += has_target ? 4.0 : 0.0;
    score += view.education.empty() ? 0.0 : 10.0;
    score += std::min<std::size_t>(view.experiences.size(), 3) * 5.0 + std::min<std::size_t>(rich, 3) * 3.0;
    score += std::min(15.0, content_chars / 300.0 * 15.0);
    score += std::min(numbers, 5) * 3.0;
    score += std::min<std::size_t>(verbs, 5) * 2.0;
    score += view.summary.empty() ? 0.0 : 5.0;
    score += view.honors.empty() ? 0.0 : 5.0;
    const int total = std::clamp(static_cast<int>(std::lround(score)), 0, 100);

    std::vector<std::string> highlights, issues, suggestions;
    if (has_name && has_mobile && has_email) highlights.push_back("基本信息完整，招聘方能直接联系到你");
    if (!view.education.empty()) highlights.push_back("教育背景清楚：" + view.education.front());
    if (rich >= 2) highlights.push_back("有 " + std::to_string(rich) + " 段经历写出了具体内容");
    if (numbers >= 3) highlights.push_back("经历中用数字说明了成果（共 " + std::to_string(numbers) + " 处）");
    if (verbs >= 3) highlights.push_back("多用“负责、主导、优化”等动词描述个人贡献");
    if (!skills.empty()) {
        std::string list;
        for (std::size_t i = 0; i < skills.size() && i < 6; ++i) list += (i ? "、" : "") + skills[i];
        highlights.push_back("体现的技能关键词：" + list);
    }

    if (!has_name || !has_mobile || !has_email) {
        issues.push_back("基本信息不完整，缺少姓名、电话或邮箱");
        suggestions.push_back("补全姓名、联系电话和电子邮箱");
    }
    if (!has_target) {
        issues.push_back("没有写明求职意向");
        suggestions.push_back("在求职意向中写明目标岗位和意向城市");
    }
    if (view.education.empty()) {
        issues.push_back("缺少教育背景");
        suggestions.push_back("补充学校、专业、学历和起止时间");
    }
    if (view.experiences.empty()) {
        issues.push_back("没有工作、实习或项目经历");
        suggestions.push_back("至少补充一段与目标岗位相关的实习或项目经历");
    } else if (rich < view.experiences.size()) {
        issues.push_back("部分经历只有标题，没有写具体内容");
        suggestions.push_back("每段经历写 3–5 条要点：做了什么、怎么做、结果如何");
    }
    if (numbers < 2) {
        issues.push_back("成果缺少量化数据");
        suggestions.push_back("用真实数字描述成果，如效率提升比例、用户规模、节省成本");
    }
    if (verbs < 3 && !view.experiences.empty()) {
        issues.push_back("经历描述偏被动，看不清个人贡献");
        suggestions.push_back("以“负责、主导、推动”等动词开头，突出你本人的行动");
    }
    if (view.summary.empty()) suggestions.push_back("补充个人优势，概括核心能力和职业方向");
    if (view.honors.empty()) suggestions.push_back("如有证书或奖项（如英语六级、奖学金），可在荣誉证书中列出");

    std::string verdict = total >= 80 ? "简历结构完整、内容扎实" : total >= 60 ? "简历基本完整，内容深度还可加强"
                                                              : "简历信息偏少，建议先补充关键模块";
    Json out = Json::object();
    out["score"] = total;
    out["summary"] = std::string(kOfflinePrefix) + verdict + "。共识别到 " + std::to_string(view.experiences.size()) +
                     " 段经历、" + std::to_string(view.education.size()) + " 段教育背景，经历描述约 " +
                     std::to_string(content_chars) + " 字。";
    out["highlights"] = toJsonList(highlights);
    out["issues"] = toJsonList(issues);
    out["suggestions"] = toJsonList(suggestions);
    return out;
}

}  // namespace lumora::ai::offline
