#include "ai/offline/resume_fill.hpp"

#include "ai/offline/list_items.hpp"
#include "ai/text/utf8.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace lumora::ai::offline {
namespace {

enum class Block { Basic, Target, Education, Work, Internship, Projects, Honors, Skills, Summary };

const std::vector<std::pair<std::string_view, Block>>& blockWords() {
    static const std::vector<std::pair<std::string_view, Block>> words = {
        {"基本信息", Block::Basic},       {"个人信息", Block::Basic},       {"联系方式", Block::Basic},
        {"求职意向", Block::Target},      {"教育背景", Block::Education},   {"教育经历", Block::Education},
        {"学习经历", Block::Education},   {"工作经历", Block::Work},        {"工作经验", Block::Work},
        {"职业经历", Block::Work},        {"实习经历", Block::Internship},  {"实习经验", Block::Internship},
        {"项目经历", Block::Projects},    {"项目经验", Block::Projects},    {"荣誉证书", Block::Honors},
        {"荣誉奖项", Block::Honors},      {"获奖情况", Block::Honors},      {"获奖经历", Block::Honors},
        {"资格证书", Block::Honors},      {"证书", Block::Honors},          {"荣誉", Block::Honors},
        {"专业技能", Block::Skills},      {"技能特长", Block::Skills},      {"技能证书", Block::Honors},
        {"个人技能", Block::Skills},      {"自我评价", Block::Summary},     {"个人优势", Block::Summary},
        {"个人总结", Block::Summary},     {"自我介绍", Block::Summary},
    };
    return words;
}

std::optional<Block> blockOf(std::string_view line) {
    std::string s = text::trim(line);
    for (std::string_view deco : {"【", "】", "[", "]", "#", "*", "■", "●"}) s = text::replaceAll(s, deco, "");
    s = text::trim(s);
    for (std::string_view colon : {"：", ":"})
        if (s.size() >= colon.size() && s.compare(s.size() - colon.size(), colon.size(), colon) == 0)
            s.erase(s.size() - colon.size());
    for (const auto& [word, block] : blockWords())
        if (s == word) return block;
    return std::nullopt;
}

std::optional<std::string> labelled(const std::vector<std::string>& lines, const std::vector<std::string_view>& labels) {
    for (const auto& line : lines) {
        // Several "标签：值" pairs may share a line, separated by | or spaces.
        for (const auto& part : text::splitAny(line, {"|", "｜", "    ", "\t"}))
            if (auto value = labelValue(part, labels)) return value;
    }
    return std::nullopt;
}

const std::string kDate = "((?:19|20)\\d{2})\\s*(?:\\.|-|/|年)\\s*(\\d{1,2})\\s*(?:月)?";
const std::string kRange = kDate + "\\s*(?:-|–|—|~|～|至|到)\\s*(?:" + kDate + "|(至今|现在|今))";

std::string yearMonth(const std::string& year, const std::string& month) {
    std::string padded = month;
    if (padded.size() == 1) padded.insert(padded.begin(), '0');
    return year + "-" + padded;
}

struct DatedLine {
    std::string start, end, rest;
};

std::optional<DatedLine> datedLine(const std::string& line) {
    static const std::regex range(kRange);
    std::smatch m;
    if (!std::regex_search(line, m, range)) return std::nullopt;
    DatedLine d;
    d.start = yearMonth(m[1].str(), m[2].str());
    d.end = m[3].matched ? yearMonth(m[3].str(), m[4].str()) : m[5].str();
    d.rest = text::trim(m.prefix().str() + " " + m.suffix().str());
    return d;
}

std::vector<std::string> tokens(std::string_view s) {
    return text::splitAny(s, {"|", "｜", " ", "\t", "/", "·", "，", ",", "　"});
}

const std::vector<std::string_view> kDegrees = {"博士", "硕士", "研究生", "本科", "学士", "大专", "专科", "高中", "中专", "MBA"};

std::string degreeOf(std::string_view token) {
    for (auto d : kDegrees) {
        if (!text::contains(token, d)) continue;
        if (d == "研究生") return "硕士";
        if (d == "学士") return "本科";
        if (d == "专科") return "大专";
        if (d == "中专") return "高中/中专";
        if (d == "高中") return "高中/中专";
        if (d == "MBA") return "硕士";
        return std::string(d);
    }
    return {};
}

Json entry(Block block, const DatedLine& head, const std::vector<std::string>& body) {
    std::string name, secondary, role;
    for (const auto& token : tokens(head.rest)) {
        if (block == Block::Education) {
            if (name.empty() && text::containsAny(token, {"大学", "学院", "学校", "University", "College"})) name = token;
            else if (role.empty() && !degreeOf(token).empty()) role = degreeOf(token);
            else if (secondary.empty()) secondary = token;
        } else if (block == Block::Projects) {
            if (name.empty()) name = token;
            else if (role.empty() && text::containsAny(token, {"负责人", "工程师", "经理", "开发", "成员", "设计", "主导", "组长", "分析师", "运营"})) role = token;
            else if (secondary.empty()) secondary = token;
        } else {
            if (name.empty() && text::containsAny(token, {"公司", "集团", "科技", "银行", "有限", "工作室", "研究院", "医院", "学校"})) name = token;
            else if (role.empty() && text::containsAny(token, {"工程师", "经理", "专员", "主管", "总监", "助理", "开发", "设计师", "分析师", "运营", "实习生", "顾问", "负责人", "产品"})) role = token;
            else if (name.empty()) name = token;
            else if (secondary.empty()) secondary = token;
        }
    }
    std::string content;
    for (const auto& line : body) content += (content.empty() ? "" : "\n") + line;
    Json e = Json::object();
    e["name"] = name;
    e["secondary"] = secondary;
    e["role"] = role;
    e["start_date"] = head.start;
    e["end_date"] = head.end;
    e["content"] = content;
    return e;
}

Json entriesOf(Block block, const std::vector<std::string>& lines) {
    Json list = Json::array();
    std::optional<DatedLine> head;
    std::vector<std::string> body;
    std::vector<std::string> before;  // lines before the first dated line
    auto flush = [&] {
        if (head) list.push_back(entry(block, *head, body));
        body.clear();
    };
    for (const auto& line : lines) {
        if (auto dated = datedLine(line)) {
            flush();
            head = dated;
            // A name line just above the dates belongs to this entry.
            if (head->rest.empty() && !before.empty() && list.empty()) {
                head->rest = before.back();
                before.pop_back();
            }
            continue;
        }
        if (head) body.push_back(line);
        else before.push_back(line);
    }
    flush();
    if (list.empty() && !before.empty()) {
        DatedLine undated;
        undated.rest = before.front();
        list.push_back(entry(block, undated, std::vector<std::string>(before.begin() + 1, before.end())));
    }
    return list;
}

std::string workYearsOption(std::string_view text_in) {
    static const std::regex years("(\\d{1,2})\\s*年(?:以上|工作经验|经验)?");
    const std::string s(text_in);
    std::smatch m;
    if (text::containsAny(text_in, {"应届", "在校"})) return "应届/在校";
    if (!std::regex_search(s, m, years)) return {};
    const int y = std::stoi(m[1].str());
    if (y < 1) return "1年以内";
    if (y < 3) return "1-3年";
    if (y < 5) return "3-5年";
    if (y < 10) return "5-10年";
    return "10年以上";
}

std::string findMobile(std::string_view all) {
    static const std::regex mobile("(?:\\+?86[\\s-]?)?(1[3-9]\\d)[\\s-]?(\\d{4})[\\s-]?(\\d{4})(?!\\d)");
    const std::string s(all);
    std::smatch m;
    return std::regex_search(s, m, mobile) ? m[1].str() + m[2].str() + m[3].str() : std::string();
}

std::string findEmail(std::string_view all) {
    static const std::regex email(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,})");
    const std::string s(all);
    std::smatch m;
    return std::regex_search(s, m, email) ? m[0].str() : std::string();
}

std::string findName(const std::vector<std::string>& head_lines) {
    if (auto v = labelled(head_lines, {"姓名", "名字"})) return *v;
    // A first line of two to four Chinese characters is the name on most resumes.
    for (std::size_t i = 0; i < head_lines.size() && i < 3; ++i) {
        const auto cps = text::decode(head_lines[i]);
        if (cps.size() >= 2 && cps.size() <= 4 && std::all_of(cps.begin(), cps.end(), text::isCjk) && !blockOf(head_lines[i]))
            return head_lines[i];
        auto first = tokens(head_lines[i]);
        if (!first.empty()) {
            const auto fc = text::decode(first.front());
            if (fc.size() >= 2 && fc.size() <= 4 && std::all_of(fc.begin(), fc.end(), text::isCjk) && !blockOf(first.front()) &&
                degreeOf(first.front()).empty() && first.front() != "简历" && first.front() != "个人简历")
                return first.front();
        }
    }
    return {};
}

std::string findGender(const std::vector<std::string>& head_lines) {
    if (auto v = labelled(head_lines, {"性别"})) return *v == "男" || *v == "女" ? *v : "其他";
    for (const auto& line : head_lines)
        for (const auto& token : tokens(line))
            if (token == "男" || token == "女") return token;
    return {};
}

std::string findBirthdate(const std::vector<std::string>& head_lines) {
    auto v = labelled(head_lines, {"出生年月", "出生日期", "生日"});
    if (!v) return {};
    static const std::regex full("((?:19|20)\\d{2})\\s*(?:\\.|-|/|年)\\s*(\\d{1,2})(?:\\s*(?:\\.|-|/|月)\\s*(\\d{1,2}))?");
    std::smatch m;
    if (!std::regex_search(*v, m, full)) return *v;
    auto two = [](std::string d) {
        if (d.size() == 1) d.insert(d.begin(), '0');
        return d;
    };
    std::string out = m[1].str();
    out += '-';
    out += two(m[2].str());
    if (m[3].matched) {
        out += '-';
        out += two(m[3].str());
    }
    return out;
}

}  // namespace

Json fillProfileFromText(std::string_view resume_text) {
    const auto lines = text::splitLines(resume_text);
    std::map<Block, std::vector<std::string>> blocks;
    std::vector<std::string> head_lines;  // before the first block heading, plus the basic and target blocks
    std::optional<Block> current;
    for (const auto& line : lines) {
        if (auto b = blockOf(line)) {
            current = b;
            continue;
        }
        if (!current) head_lines.push_back(line);
        else blocks[*current].push_back(line);
    }
    for (auto b : {Block::Basic, Block::Target})
        head_lines.insert(head_lines.end(), blocks[b].begin(), blocks[b].end());

    Json p = Json::object();
    p["name"] = findName(head_lines);
    p["mobile"] = findMobile(resume_text);
    p["email"] = findEmail(resume_text);
    p["gender"] = findGender(head_lines);
    p["birthdate"] = findBirthdate(head_lines);
    std::string years = labelled(head_lines, {"工作年限", "工作经验"}).value_or("");
    p["work_years"] = workYearsOption(years.empty() ? std::string() : years);
    if (p["work_years"].get<std::string>().empty()) {
        for (const auto& line : head_lines)
            if (text::contains(line, "工作经验") || text::contains(line, "应届")) {
                p["work_years"] = workYearsOption(line);
                break;
            }
    }
    p["target_title"] = labelled(head_lines, {"求职意向", "意向岗位", "期望职位", "目标岗位", "应聘岗位", "求职岗位"}).value_or("");
    p["intended_city"] = labelled(head_lines, {"意向城市", "期望城市", "工作城市", "期望地点"}).value_or("");
    p["expected_salary"] = labelled(head_lines, {"期望薪资", "期望月薪", "薪资要求"}).value_or("");
    p["available_date"] = labelled(head_lines, {"到岗时间", "入职时间"}).value_or("");
    p["education"] = entriesOf(Block::Education, blocks[Block::Education]);
    p["work"] = entriesOf(Block::Work, blocks[Block::Work]);
    p["internship"] = entriesOf(Block::Internship, blocks[Block::Internship]);
    p["projects"] = entriesOf(Block::Projects, blocks[Block::Projects]);

    std::vector<std::string> honors;
    for (const auto& line : blocks[Block::Honors])
        for (auto& piece : text::splitAny(stripListMarker(line), {"、", "，", ",", "；", ";"})) honors.push_back(piece);
    p["honors"] = toJsonList(honors);

    std::string summary;
    for (const auto& line : blocks[Block::Summary]) summary += (summary.empty() ? "" : "\n") + line;
    if (!blocks[Block::Skills].empty()) {
        summary += summary.empty() ? "专业技能：" : "\n专业技能：";
        bool first = true;
        for (const auto& line : blocks[Block::Skills]) {
            summary += (first ? "" : "；") + stripListMarker(line);
            first = false;
        }
    }
    p["summary"] = summary;
    // What the text does not hold is left out: an empty list would replace what the user already has.
    Json found = Json::object();
    for (auto& [key, value] : p.items())
        if (!((value.is_string() && value.get<std::string>().empty()) || (value.is_array() && value.empty())))
            found[key] = value;
    return found;
}

}  // namespace lumora::ai::offline
