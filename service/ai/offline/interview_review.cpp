#include "ai/offline/interview_review.hpp"

#include "ai/offline/answer_features.hpp"
#include "ai/offline/interview_coverage.hpp"
#include "ai/offline/offline_mark.hpp"
#include "ai/offline/skills_lexicon.hpp"
#include "ai/text/utf8.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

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

    std::string covered_list;
    for (std::size_t i = 0; i < overall.covered.size() && i < 5; ++i) covered_list += (i ? "、" : "") + overall.covered[i];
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
    // The job's skills and duties no answer spoke to, as the interviewer tracked them.
    const auto uncovered = uncoveredPoints(job, transcript);
    std::string uncovered_list;
    for (std::size_t i = 0; i < uncovered.size(); ++i) uncovered_list += (i ? "、" : "") + uncovered[i];
    if (!uncovered_list.empty()) improvements.push_back("面试中尚未谈到的岗位要点：" + uncovered_list + "，建议准备相关的真实案例");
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
    review["uncovered_points"] = toJsonList(uncovered);
    Json out = Json::object();
    out["score"] = score;
    out["review"] = std::move(review);
    return out;
}

}  // namespace lumora::ai::offline

namespace lumora::ai::offline {
namespace {

// An answer under 30 characters says too little to be judged; over 600 characters or three
// minutes loses the interviewer.
constexpr std::size_t kShortAnswerChars = 30;
constexpr std::size_t kLongAnswerChars = 600;
constexpr double kLongAnswerSeconds = 180;
// The interviewer's synthesized speech plays before each answer; its length is estimated at
// four characters a second so that listening is not counted as speaking.
constexpr double kInterviewerCharsPerSecond = 4.0;
// Comfortable interview speech in Mandarin lies around 180–260 characters a minute.
constexpr double kSlowRate = 130;
constexpr double kFastRate = 300;

bool isClausePunct(char32_t c) {
    return c == U'，' || c == U'。' || c == U'？' || c == U'！' || c == U'、' || c == U'；' || c == U'：' ||
           c == U'…' || c == U',' || c == U'.' || c == U'?' || c == U'!' || c == U';' || c == U':' || c == U'—';
}

bool isBreak(char32_t c) { return isClausePunct(c) || text::isSpace(c); }

bool startsWith(const std::u32string& s, std::size_t at, std::u32string_view word) {
    return s.compare(at, word.size(), word) == 0;
}

constexpr std::u32string_view kFillerWords[] = {U"嗯", U"啊", U"呃", U"那个", U"就是", U"然后"};

bool fillerAt(const std::u32string& s, std::size_t at) {
    for (auto w : kFillerWords)
        if (startsWith(s, at, w)) return true;
    return false;
}

// Counts of 嗯, 啊, 呃, 那个, 就是, 然后 where they carry no meaning. 嗯 and 呃 always fill;
// 啊 only opening a clause (a closing 啊 is a normal particle: "是啊"); 那个 and 就是 when a pause
// or another filler follows instead of the word they would point at ("那个，我们…" but not
// "那个项目"), or when they repeat the filler just said; 然后 when a pause or filler follows, and
// beyond its second use in one answer, where it has stopped joining steps and only holds the turn.
std::map<std::u32string_view, int> countFillers(const std::u32string& s) {
    std::map<std::u32string_view, int> counts;
    int then_used = 0;
    std::u32string_view last_filler;
    std::size_t last_filler_end = std::u32string::npos;
    // The same filler said again after nothing but a pause ("就是，就是要…") is a restart.
    const auto repeats = [&](std::u32string_view word, std::size_t at) {
        if (word != last_filler || last_filler_end > at) return false;
        for (std::size_t k = last_filler_end; k < at; ++k)
            if (!isBreak(s[k])) return false;
        return true;
    };
    for (std::size_t i = 0; i < s.size();) {
        const bool clause_start = i == 0 || isBreak(s[i - 1]);
        std::u32string_view hit;
        for (auto w : kFillerWords)
            if (startsWith(s, i, w)) {
                hit = w;
                break;
            }
        if (hit.empty()) {
            ++i;
            continue;
        }
        const std::size_t after = i + hit.size();
        const bool pause_after = after >= s.size() || isBreak(s[after]) || fillerAt(s, after);
        bool filler = false;
        if (hit == U"嗯" || hit == U"呃") filler = true;
        else if (hit == U"啊") filler = clause_start;
        else if (hit == U"那个" || hit == U"就是") filler = pause_after || repeats(hit, i);
        else if (hit == U"然后") filler = ++then_used > 2 || pause_after;
        if (filler) {
            ++counts[hit];
            last_filler = hit;
            last_filler_end = after;
        }
        i = after;
    }
    return counts;
}

std::size_t spokenChars(std::string_view content) {
    const auto m = text::measure(content);
    return m.cjk_chars + m.ascii_words + m.numbers;
}

double rate(std::size_t chars, double seconds) { return seconds > 0 ? chars * 60.0 / seconds : 0; }

}  // namespace

Json measureDelivery(const Json& transcript) {
    if (!transcript.is_array()) return nullptr;
    Json answers = Json::array();
    std::map<std::u32string_view, int> totals;
    std::size_t timed_chars = 0, shorts = 0, longs = 0;
    double timed_seconds = 0;
    double previous_elapsed = 0;
    std::size_t interviewer_chars = 0;  // of the question just before the answer
    int index = 0, filler_total = 0, worst_filler_answer = 0, worst_filler_count = 0;
    for (const auto& entry : transcript) {
        if (!entry.is_object()) continue;
        const std::string content = text::trim(textAt(entry, "content"));
        if (textAt(entry, "role") != "user") {
            interviewer_chars = spokenChars(content);
            continue;
        }
        if (content.empty()) continue;
        ++index;
        const std::size_t chars = spokenChars(content);
        const auto fillers = countFillers(text::decode(content));
        int answer_fillers = 0;
        for (const auto& [word, n] : fillers) {
            totals[word] += n;
            answer_fillers += n;
        }
        filler_total += answer_fillers;
        if (answer_fillers > worst_filler_count) worst_filler_count = answer_fillers, worst_filler_answer = index;

        // The counter runs from the start of the run; an answer took the time since the one before,
        // less the interviewer's question being spoken, and never less than a third of that span.
        double seconds = 0;
        const auto elapsed_it = entry.find("elapsed_seconds");
        if (elapsed_it != entry.end() && elapsed_it->is_number()) {
            const double elapsed = elapsed_it->get<double>();
            const double span = elapsed - previous_elapsed;
            previous_elapsed = std::max(previous_elapsed, elapsed);
            if (span > 0) {
                seconds = std::max({span - interviewer_chars / kInterviewerCharsPerSecond, span / 3.0, 1.0});
                seconds = std::round(seconds);
                timed_chars += chars;
                timed_seconds += seconds;
            }
        }
        std::string length = "normal";
        if (chars < kShortAnswerChars) length = "short", ++shorts;
        else if (chars > kLongAnswerChars || seconds > kLongAnswerSeconds) length = "long", ++longs;

        Json a = Json::object();
        a["index"] = index;
        a["characters"] = chars;
        a["seconds"] = static_cast<int>(seconds);
        a["chars_per_minute"] = static_cast<int>(std::lround(rate(chars, seconds)));
        a["fillers"] = answer_fillers;
        a["length"] = length;
        answers.push_back(std::move(a));
        interviewer_chars = 0;
    }
    if (index == 0) return nullptr;

    const double overall_rate = rate(timed_chars, timed_seconds);
    Json filler_list = Json::array();
    std::vector<std::pair<std::u32string_view, int>> ranked(totals.begin(), totals.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [word, n] : ranked) filler_list.push_back(Json{{"word", text::encode(word)}, {"count", n}});

    std::vector<std::string> tips;
    if (timed_seconds > 0 && overall_rate > kFastRate)
        tips.push_back("语速约每分钟 " + std::to_string(std::lround(overall_rate)) +
                       " 字，偏快；关键结论前停顿半秒，让面试官跟上重点");
    else if (timed_seconds > 0 && overall_rate < kSlowRate)
        tips.push_back("语速约每分钟 " + std::to_string(std::lround(overall_rate)) +
                       " 字，偏慢或停顿较多；先想好“结论—例子—结果”三步再开口");
    if (!ranked.empty() && filler_total >= 3) {
        const std::string top = text::encode(ranked.front().first);
        tips.push_back("口头语共 " + std::to_string(filler_total) + " 次，其中“" + top + "”最多；想词时用短暂停顿代替“" +
                       top + "”");
    }
    if (shorts > 0)
        tips.push_back(std::to_string(shorts) + " 个回答不足 " + std::to_string(kShortAnswerChars) +
                       " 字，至少补充一个具体做法和结果");
    if (longs > 0)
        tips.push_back(std::to_string(longs) + " 个回答过长，先用一句话给出结论，再展开一到两个要点，控制在两分钟内");
    if (tips.size() < 2 && worst_filler_count > 0 && filler_total < 3)
        tips.push_back("第 " + std::to_string(worst_filler_answer) + " 个回答出现口头语，说完一句再接下一句会更干净");
    if (tips.size() < 2 && timed_seconds > 0 && overall_rate >= kSlowRate && overall_rate <= kFastRate)
        tips.push_back("语速约每分钟 " + std::to_string(std::lround(overall_rate)) +
                       " 字，节奏合适；开头先用一句话亮出结论，面试官更容易抓住重点");
    if (tips.size() < 2) tips.push_back("练习时录下回答回听，保持每题一到两分钟的篇幅");
    if (tips.size() > 3) tips.resize(3);

    Json out = Json::object();
    out["chars_per_minute"] = static_cast<int>(std::lround(overall_rate));
    out["filler_count"] = filler_total;
    out["fillers"] = std::move(filler_list);
    out["short_answers"] = shorts;
    out["long_answers"] = longs;
    out["answers"] = std::move(answers);
    out["tips"] = toJsonList(tips);
    return out;
}

}  // namespace lumora::ai::offline
