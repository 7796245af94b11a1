#include "ai/offline/match_analysis.hpp"

#include "ai/offline/offline_mark.hpp"
#include "ai/offline/resume_reading.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <regex>
#include <set>

namespace lumora::ai::offline {
namespace {

int clampScore(double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 100); }

std::string jobText(const Json& job) {
    std::string all = textAt(job, "jd_text");
    for (const char* key : {"responsibilities", "requirements"})
        for (const auto& line : textsOf(job.is_object() && job.contains(key) ? job[key] : Json())) all += "\n" + line;
    return all;
}

std::vector<std::string> jobSkills(const Json& job) {
    auto skills = textsOf(job.is_object() && job.contains("skills") ? job["skills"] : Json());
    if (skills.empty()) skills = findSkills(jobText(job) + "\n" + textAt(job, "title"), 10);
    return skills;
}

int degreeRank(std::string_view s) {
    if (text::contains(s, "博士")) return 5;
    if (text::containsAny(s, {"硕士", "研究生", "MBA"})) return 4;
    if (text::containsAny(s, {"本科", "学士"})) return 3;
    if (text::containsAny(s, {"大专", "专科"})) return 2;
    if (text::containsAny(s, {"高中", "中专"})) return 1;
    return 0;
}

int currentYear() {
    const auto now = std::chrono::system_clock::now();
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(now)};
    return static_cast<int>(ymd.year());
}

double monthsOf(std::string_view start, std::string_view end) {
    static const std::regex ym(R"(((?:19|20)\d{2})\D{0,3}(\d{1,2})?)");
    std::cmatch a, b;
    if (!std::regex_search(start.begin(), start.end(), a, ym)) return 0;
    const int sy = std::stoi(a[1].str()), sm = a[2].matched ? std::stoi(a[2].str()) : 1;
    int ey = currentYear(), em = 6;
    if (std::regex_search(end.begin(), end.end(), b, ym)) {
        ey = std::stoi(b[1].str());
        em = b[2].matched ? std::stoi(b[2].str()) : 12;
    }
    return std::max(0, (ey - sy) * 12 + (em - sm));
}

double resumeYears(const ResumeView& view) {
    const auto option = textAt(view.profile, "work_years");
    if (option == "应届/在校") return 0;
    if (option == "1年以内") return 0.5;
    if (option == "1-3年") return 2;
    if (option == "3-5年") return 4;
    if (option == "5-10年") return 7;
    if (option == "10年以上") return 10;
    double months = 0;
    if (const Json* work = firstPresent(view.profile, {"work_entries", "work", "experience"}); work && work->is_array())
        for (const auto& e : *work)
            months += monthsOf(textAt(e, "start_date").empty() ? textAt(e, "startDate") : textAt(e, "start_date"),
                               textAt(e, "end_date").empty() ? textAt(e, "endDate") : textAt(e, "end_date"));
    return months / 12.0;
}

bool filled(const Json& v) {
    if (v.is_string()) return !text::trim(v.get<std::string>()).empty();
    if (v.is_array()) return std::any_of(v.begin(), v.end(), filled);
    if (v.is_object()) {
        for (const auto& [k, item] : v.items())
            if (filled(item)) return true;
        return false;
    }
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    return false;
}

int completeness(const Json& p) {
    int items = 0, done = 0;
    auto count = [&](const Json* v) {
        ++items;
        if (v && filled(*v)) ++done;
    };
    for (const char* key : {"name", "mobile", "email", "gender", "birthdate", "avatar", "intended_city",
                            "expected_salary", "available_date", "summary"})
        count(firstPresent(p, {key}));
    count(firstPresent(p, {"target_title", "title"}));
    count(firstPresent(p, {"education_entries", "education"}));
    count(firstPresent(p, {"work_entries", "work", "experience"}));
    count(firstPresent(p, {"internship_entries", "internship"}));
    count(firstPresent(p, {"project_entries", "projects"}));
    count(firstPresent(p, {"honor_entries", "honors", "certificates"}));
    return clampScore(100.0 * done / items);
}

// Share of the duties' two-character Chinese words that the resume also uses.
double dutiesOverlap(const Json& job, const std::string& resume_text) {
    static const std::set<std::u32string> stop = {U"负责", U"相关", U"以上", U"能力", U"工作", U"进行", U"熟悉",
                                                  U"具备", U"良好", U"优先", U"公司", U"岗位", U"我们", U"团队"};
    std::set<std::u32string> words;
    for (const auto& line : textsOf(job.is_object() && job.contains("responsibilities") ? job["responsibilities"] : Json())) {
        const auto cps = text::decode(line);
        for (std::size_t i = 0; i + 1 < cps.size(); ++i)
            if (text::isCjk(cps[i]) && text::isCjk(cps[i + 1])) {
                std::u32string w{cps[i], cps[i + 1]};
                if (!stop.count(w)) words.insert(w);
            }
    }
    if (words.empty()) return -1;
    std::size_t hit = 0;
    for (const auto& w : words) hit += text::contains(resume_text, text::encode(w));
    return static_cast<double>(hit) / words.size();
}

Json dimension(const std::string& title, int score, const std::string& analysis) {
    Json d = Json::object();
    d["title"] = title;
    d["score"] = score;
    d["analysis"] = analysis;
    return d;
}

Json insight(int score, const std::string& analysis) {
    Json d = Json::object();
    d["score"] = score;
    d["analysis"] = analysis;
    return d;
}

std::string joinList(const std::vector<std::string>& items, std::size_t limit = 6) {
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < limit; ++i) out += (i ? "、" : "") + items[i];
    return out;
}

}  // namespace

int requiredYears(const Json& job) {
    const auto s = textAt(job, "experience") + " " + textAt(job, "jd_text");
    static const std::regex years(R"((\d{1,2})\s*(?:-|–|~|至)?\s*(?:\d{1,2})?\s*年)");
    std::smatch m;
    if (std::regex_search(s, m, years)) return std::stoi(m[1].str());
    return 0;
}

Json matchByRules(const Json& job, const Json& resume_record) {
    const auto view = readResume(resume_record);
    const auto skills = jobSkills(job);
    std::vector<std::string> covered, missing;
    for (const auto& s : skills) (text::containsKeyword(view.text, s) ? covered : missing).push_back(s);
    const int coverage = skills.empty() ? 0 : clampScore(100.0 * covered.size() / skills.size());

    // 1. skills
    const int skill_score = skills.empty() ? 50 : clampScore(20 + 0.8 * coverage);
    std::string skill_note = skills.empty() ? "JD 没有列出可识别的技能关键词，无法逐项比对"
                                            : "JD 的 " + std::to_string(skills.size()) + " 个技能关键词中，简历体现了 " +
                                                  std::to_string(covered.size()) + " 个";
    // 2. experience
    const int need = requiredYears(job);
    const double have = resumeYears(view);
    int exp_score;
    std::string exp_note;
    if (need == 0) {
        exp_score = view.experiences.empty() ? 50 : 80;
        exp_note = "JD 未限定年限；简历中有 " + std::to_string(view.experiences.size()) + " 段经历";
    } else {
        exp_score = have >= need ? 92 : clampScore(35 + 55 * have / need);
        exp_note = "JD 要求约 " + std::to_string(need) + " 年经验，简历显示约 " +
                   std::to_string(static_cast<int>(std::lround(have))) + " 年";
    }
    // 3. projects
    std::size_t relevant = 0;
    for (const auto& x : view.experiences) {
        const bool hits = std::any_of(skills.begin(), skills.end(), [&](const auto& s) {
            return text::containsKeyword(x.content + x.name + x.role, s);
        });
        relevant += hits;
    }
    const int project_score = view.experiences.empty()
                                  ? 20
                                  : clampScore(30 + std::min<std::size_t>(view.experiences.size(), 3) * 10 +
                                               40.0 * relevant / view.experiences.size());
    std::string project_note = view.experiences.empty()
                                   ? "简历中没有可比对的项目或工作经历"
                                   : std::to_string(relevant) + "/" + std::to_string(view.experiences.size()) +
                                         " 段经历用到了岗位要求的技能";
    // 4. education
    const int need_degree = degreeRank(textAt(job, "education") + textAt(job, "jd_text"));
    int have_degree = 0;
    for (const auto& e : view.education) have_degree = std::max(have_degree, degreeRank(e));
    int edu_score;
    if (view.education.empty()) edu_score = 30;
    else if (need_degree == 0) edu_score = 80;
    else if (have_degree >= need_degree) edu_score = 95;
    else if (have_degree == need_degree - 1) edu_score = 60;
    else edu_score = 35;
    std::string edu_note = view.education.empty() ? "简历没有填写教育背景"
                           : need_degree == 0    ? "JD 未限定学历；简历学历：" + view.education.front()
                           : have_degree >= need_degree ? "学历满足 JD 要求"
                                                        : "学历低于 JD 要求，需用经历弥补";
    // 5. duties
    const double overlap = dutiesOverlap(job, view.text);
    const int duty_score = overlap < 0 ? 50 : clampScore(25 + 75 * std::min(1.0, overlap * 2));
    std::string duty_note = overlap < 0 ? "JD 没有单独列出岗位职责"
                                        : "简历用语与岗位职责的重合度约 " + std::to_string(clampScore(overlap * 100)) + "%";
    // 6. completeness
    const int complete = completeness(view.profile);
    std::string complete_note = "在线简历资料完整度约 " + std::to_string(complete) + "%";

    Json dimensions = Json::array();
    dimensions.push_back(dimension("专业技能", skill_score, skill_note));
    dimensions.push_back(dimension("工作经验", exp_score, exp_note));
    dimensions.push_back(dimension("项目经历", project_score, project_note));
    dimensions.push_back(dimension("教育背景", edu_score, edu_note));
    dimensions.push_back(dimension("职责匹配", duty_score, duty_note));
    dimensions.push_back(dimension("简历完整度", complete, complete_note));

    const int overall = clampScore(0.3 * skill_score + 0.2 * exp_score + 0.15 * project_score + 0.1 * edu_score +
                                   0.15 * duty_score + 0.1 * complete);
    const int competitive = clampScore((skill_score + exp_score + project_score) / 3.0);
    const int risk = clampScore(100 - (0.5 * skill_score + 0.3 * exp_score + 0.2 * project_score));
    const int impact = clampScore(0.4 * (100 - complete) + std::min<std::size_t>(missing.size(), 5) * 8 +
                                  (view.experiences.empty() ? 20 : 0));

    std::vector<std::string> suggestions;
    if (!missing.empty())
        suggestions.push_back("如确有相关经历，在项目描述中写明 " + joinList(missing, 4) + " 的具体用法和成果");
    if (exp_score < 70) suggestions.push_back("用时间线清楚的工作和实习经历说明你的实际年限与成长");
    if (project_score < 70) suggestions.push_back("补充与岗位职责相近的项目，写清你的角色、行动和结果");
    if (edu_score < 60) suggestions.push_back("补全教育背景，写明学校、专业与学历");
    if (complete < 80) suggestions.push_back("补全在线简历中空缺的模块，当前完整度约 " + std::to_string(complete) + "%");
    if (duty_score < 60) suggestions.push_back("参照 JD 的职责用语描述你做过的同类工作");
    if (suggestions.empty()) suggestions.push_back("简历与岗位匹配良好，面试前准备 2–3 个能体现核心技能的 STAR 案例");

    const auto title = textAt(job, "title");
    std::string summary = std::string(kOfflinePrefix) + "简历与「" + (title.empty() ? "目标岗位" : title) +
                          "」的综合匹配度为 " + std::to_string(overall) + " 分，JD 关键词覆盖率 " +
                          std::to_string(coverage) + "%。";
    summary += overall >= 75 ? "整体匹配较好，可重点准备技术深挖。" : overall >= 55 ? "基本匹配，需补强缺失的技能与经历表述。"
                                                                      : "匹配度偏低，建议先补充相关经历再投递。";

    Json result = Json::object();
    result["dimensions"] = std::move(dimensions);
    result["jd_coverage"] = coverage;
    result["competitiveness"] = insight(competitive, competitive >= 70 ? "技能、经验与项目三项较扎实，在同类候选人中具备一定竞争力"
                                                                       : "技能、经验或项目存在短板，竞争力一般");
    result["interview_risk"] = insight(risk, missing.empty() ? "JD 关键技能均有体现，主要风险在细节深挖"
                                                             : "面试官可能追问简历未体现的：" + joinList(missing, 4));
    result["optimization_impact"] = insight(impact, impact >= 40 ? "补全资料与关键词后匹配度有明显提升空间"
                                                                 : "简历已较完整，优化空间主要在表达细节");
    result["summary"] = summary;
    result["core_keywords"] = toJsonList(covered);
    result["missing_keywords"] = toJsonList(missing);
    result["suggestions"] = toJsonList(suggestions);

    Json out = Json::object();
    out["score"] = overall;
    out["result"] = std::move(result);
    return out;
}

}  // namespace lumora::ai::offline
