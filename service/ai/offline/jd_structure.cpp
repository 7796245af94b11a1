#include "ai/offline/jd_structure.hpp"

#include "ai/offline/list_items.hpp"
#include "ai/offline/offline_mark.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace lumora::ai::offline {
namespace {

enum class Section { None, Duties, Requirements, Other };

struct Heading {
    Section section;
    std::string rest;  // text after the heading on the same line
};

const std::vector<std::pair<std::string_view, Section>>& headingWords() {
    static const std::vector<std::pair<std::string_view, Section>> words = {
        {"岗位职责", Section::Duties},     {"工作职责", Section::Duties},      {"职位职责", Section::Duties},
        {"主要职责", Section::Duties},     {"职责描述", Section::Duties},      {"工作内容", Section::Duties},
        {"职位描述", Section::Duties},     {"岗位描述", Section::Duties},      {"你将负责", Section::Duties},
        {"你的职责", Section::Duties},     {"职责", Section::Duties},          {"任职要求", Section::Requirements},
        {"任职资格", Section::Requirements}, {"岗位要求", Section::Requirements}, {"职位要求", Section::Requirements},
        {"资格要求", Section::Requirements}, {"我们希望你", Section::Requirements}, {"加分项", Section::Requirements},
        {"优先条件", Section::Requirements}, {"技能要求", Section::Requirements}, {"要求", Section::Requirements},
        {"福利待遇", Section::Other},      {"薪资福利", Section::Other},       {"公司福利", Section::Other},
        {"福利", Section::Other},          {"公司介绍", Section::Other},       {"公司简介", Section::Other},
        {"关于我们", Section::Other},      {"工作地点", Section::Other},       {"工作时间", Section::Other},
    };
    return words;
}

std::string stripDecoration(std::string_view line) {
    std::string s = text::trim(line);
    for (std::string_view deco : {"【", "】", "[", "]", "#", "*", "《", "》"}) s = text::replaceAll(s, deco, "");
    static const std::regex numbering(R"(^(?:(?:一|二|三|四|五|六|七|八|九|十)+、|\d{1,2}、|\d{1,2}\.(?!\d)))");
    s = std::regex_replace(s, numbering, "", std::regex_constants::format_first_only);
    return text::trim(s);
}

std::optional<Heading> headingOf(std::string_view line) {
    const auto s = stripDecoration(line);
    for (const auto& [word, section] : headingWords()) {
        if (s.rfind(word, 0) != 0) continue;
        auto rest = text::trim(std::string_view(s).substr(word.size()));
        if (rest.empty()) return Heading{section, {}};
        for (std::string_view colon : {"：", ":"}) {
            if (rest.rfind(colon, 0) == 0) return Heading{section, text::trim(std::string_view(rest).substr(colon.size()))};
        }
        // "要求" and "职责" alone are too common inside sentences to start a section.
        return std::nullopt;
    }
    return std::nullopt;
}

// "标签：值" lines before the sections: 岗位名称：…, 公司：…
std::optional<std::string> labelledValue(std::string_view line, const std::vector<std::string_view>& labels) {
    return labelValue(stripDecoration(line), labels);
}

const std::string kDash = "(?:-|–|—|~|～|至|到)";

std::string findSalary(std::string_view jd) {
    if (text::contains(jd, "面议")) return "薪资面议";
    static const std::regex range("(\\d{1,3}(?:\\.\\d)?)\\s*(?:k|K|千)?\\s*" + kDash + "\\s*(\\d{1,3}(?:\\.\\d)?)\\s*([kK]|千|万)");
    std::smatch m;
    const std::string s(jd);
    if (std::regex_search(s, m, range)) {
        const std::string unit = m[3].str() == "万" ? "万" : "K";
        return m[1].str() + "–" + m[2].str() + unit;
    }
    return {};
}

std::string findExperience(std::string_view jd) {
    const std::string s(jd);
    std::smatch m;
    static const std::regex range("(\\d{1,2})\\s*" + kDash + "\\s*(\\d{1,2})\\s*年");
    static const std::regex above("(\\d{1,2})\\s*年(?:及|或)?以上");
    if (std::regex_search(s, m, range)) return m[1].str() + "–" + m[2].str() + "年";
    if (std::regex_search(s, m, above)) {
        const int years = std::stoi(m[1].str());
        if (years >= 10) return "10年以上";
        if (years >= 5) return "5–10年";
        if (years >= 3) return "3–5年";
        if (years >= 1) return "1–3年";
        return "1年以内";
    }
    if (text::containsAny(jd, {"应届", "校招", "在校生"})) return "应届生";
    if (text::contains(jd, "经验不限")) return "经验不限";
    return {};
}

std::string findEducation(std::string_view jd) {
    for (std::string_view degree : {"博士", "硕士", "研究生", "本科", "大专", "专科", "高中"}) {
        const auto pos = jd.find(degree);
        if (pos == std::string_view::npos) continue;
        const auto after = jd.substr(pos + degree.size(), 9);
        std::string out(degree);
        if (after.rfind("及以上", 0) == 0) out += "及以上";
        else if (after.rfind("以上", 0) == 0) out += "及以上";
        return out;
    }
    if (text::contains(jd, "学历不限")) return "学历不限";
    return {};
}

bool looksLikeTitle(std::string_view line) {
    const auto n = text::charCount(line);
    if (n == 0 || n > 30) return false;
    if (text::containsAny(line, {"：", ":", "，", "。", "；", ",", "有限公司", "集团"})) return false;
    return !headingOf(line).has_value();
}

std::string cleanTitle(std::string_view line) {
    // "高级Java工程师 20-35K·14薪" -> "高级Java工程师"
    static const std::regex tail("\\s*(?:\\d{1,3}(?:\\.\\d)?\\s*(?:k|K|千|万)?\\s*" + kDash + ".*|薪资面议.*|面议.*)$");
    return text::trim(std::regex_replace(std::string(line), tail, ""));
}

bool looksLikeCompany(std::string_view line) {
    return text::charCount(line) <= 30 &&
           text::containsAny(line, {"有限公司", "股份公司", "集团", "科技", "公司", "工作室", "银行", "研究院"}) &&
           !text::containsAny(line, {"，", "。", "负责", "要求"});
}

bool isDutyLike(std::string_view line) {
    return text::containsAny(line, {"负责", "参与", "主导", "推动", "制定", "完成", "维护", "搭建", "跟进", "协助", "输出"});
}

bool isRequirementLike(std::string_view line) {
    return text::containsAny(line, {"熟悉", "掌握", "精通", "具备", "具有", "了解", "优先", "以上学历", "良好的", "能力强",
                                    "年以上", "本科", "硕士", "经验"});
}

std::string describe(const std::string& title, const std::vector<std::string>& duties,
                     const std::vector<std::string>& skills, const std::string& experience,
                     const std::string& education) {
    std::string out = kOfflinePrefix;
    out += title.empty() ? "该岗位" : "「" + title + "」岗位";
    if (!duties.empty()) {
        const auto& first = duties.front();
        out += first.rfind("负责", 0) == 0 ? "主要" : "主要负责";
        out += text::truncateChars(first, 40);
    }
    else out += "的职责在 JD 中没有单独列出";
    std::vector<std::string> needs;
    if (!experience.empty()) needs.push_back("经验" + experience);
    if (!education.empty()) needs.push_back("学历" + education);
    if (!needs.empty()) {
        out += "；要求";
        for (std::size_t i = 0; i < needs.size(); ++i) out += (i ? "、" : "") + needs[i];
    }
    if (!skills.empty()) {
        out += "；重点技能：";
        for (std::size_t i = 0; i < skills.size() && i < 6; ++i) out += (i ? "、" : "") + skills[i];
    }
    out += "。";
    return out;
}

}  // namespace

Json structureJd(std::string_view jd_text) {
    const auto lines = text::splitLines(jd_text);
    std::string title, company;
    std::string salary, experience, education;
    std::vector<std::string> duty_lines, requirement_lines, loose_lines;
    Section section = Section::None;

    for (const auto& line : lines) {
        if (auto heading = headingOf(line)) {
            section = heading->section;
            if (!heading->rest.empty()) {
                if (section == Section::Duties) duty_lines.push_back(heading->rest);
                else if (section == Section::Requirements) requirement_lines.push_back(heading->rest);
            }
            continue;
        }
        if (auto v = labelledValue(line, {"岗位名称", "职位名称", "招聘岗位", "岗位", "职位"}); v && title.empty()) {
            title = cleanTitle(*v);
            continue;
        }
        if (auto v = labelledValue(line, {"公司名称", "公司", "企业名称", "企业"}); v && company.empty()) {
            company = *v;
            continue;
        }
        if (auto v = labelledValue(line, {"薪资范围", "薪资", "薪酬", "月薪", "待遇"}); v && salary.empty()) {
            salary = findSalary(*v);
            if (salary.empty()) salary = *v;
            continue;
        }
        if (auto v = labelledValue(line, {"经验要求", "工作经验", "经验"}); v && experience.empty()) {
            experience = findExperience(*v);
            if (experience.empty()) experience = *v;
            continue;
        }
        if (auto v = labelledValue(line, {"学历要求", "学历"}); v && education.empty()) {
            education = *v;
            continue;
        }
        switch (section) {
            case Section::Duties: duty_lines.push_back(line); break;
            case Section::Requirements: requirement_lines.push_back(line); break;
            case Section::Other: break;
            case Section::None: loose_lines.push_back(line); break;
        }
    }

    // Lines before any heading: a short first line names the job, a company-like
    // line the employer; the rest is sorted by wording.
    for (std::size_t i = 0; i < loose_lines.size(); ++i) {
        const auto& line = loose_lines[i];
        if (title.empty() && i < 3 && looksLikeTitle(line) && !looksLikeCompany(line)) {
            title = cleanTitle(line);
            continue;
        }
        if (company.empty() && i < 4 && looksLikeCompany(line)) {
            company = line;
            continue;
        }
        if (isDutyLike(line)) duty_lines.push_back(line);
        else if (isRequirementLike(line)) requirement_lines.push_back(line);
    }

    if (salary.empty()) salary = findSalary(jd_text);
    if (experience.empty()) experience = findExperience(jd_text);
    if (education.empty()) education = findEducation(jd_text);

    const auto duties = listItems(duty_lines);
    const auto requirements = listItems(requirement_lines);
    const auto skills = findSkills(jd_text);
    const auto description = describe(title, duties, skills, experience, education);

    Json out = Json::object();
    out["title"] = title;
    out["company"] = company;
    out["salary"] = salary;
    out["experience"] = experience;
    out["education"] = education;
    out["jd_text"] = std::string(jd_text);
    out["description"] = description;
    out["ai_description"] = description;
    out["responsibilities"] = toJsonList(duties);
    out["requirements"] = toJsonList(requirements);
    out["skills"] = toJsonList(skills);
    return out;
}

}  // namespace lumora::ai::offline
