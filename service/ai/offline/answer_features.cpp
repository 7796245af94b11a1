#include "ai/offline/answer_features.hpp"

#include "ai/text/utf8.hpp"

#include <algorithm>
#include <cmath>

namespace lumora::ai::offline {
namespace {

const std::vector<std::string_view> kSituation = {"当时",   "背景",   "情境",   "场景",   "那时",
                                                  "那会",   "期间",   "之前",   "项目中", "公司里",
                                                  "有一次", "刚入职", "刚接手", "上线前", "大促"};
const std::vector<std::string_view> kTask = {"任务",   "目标", "需要我",   "负责", "挑战",  "问题是",
                                             "要求我", "职责", "我的角色", "难点", "要解决"};
// Written markers and the first-person verbs spoken answers use instead ("我用 SQL 拉了数据").
const std::vector<std::string_view> kAction = {
    "首先", "然后",   "接着",   "采取",   "行动",   "我做了", "方案",   "通过",   "推动",   "设计了",
    "搭建", "组织",   "协调",   "分析了", "制定",   "优化了", "实现了", "我用",   "我写",   "我把",
    "我带", "我主导", "我牵头", "我设计", "我开发", "我调研", "我整理", "我分析", "我推动", "我重构",
    "我搭", "我拆",   "我们用", "我先",   "我们先", "我去",   "我找",   "我和",   "我跟",   "我做",
    "我建", "我改",   "拉了",   "写了",   "做了",   "建了",   "改成",   "拆成",   "上了",   "引入"};
const std::vector<std::string_view> kResult = {
    "结果", "最终", "成果", "提升", "降低", "增长", "减少",   "节省",   "上线", "获得",   "%",      "％",     "提高",
    "缩短", "收获", "复盘", "效果", "达成", "达到", "完成了", "翻了",   "倍",   "节约",   "好评",   "解决了", "下降",
    "涨了", "降到", "降了", "省了", "拿下", "签下", "转化率", "留存率", "交付", "落地了", "通过了", "采纳",   "全量"};
const std::vector<std::string_view> kEnumeration = {"首先",   "其次",     "第一", "第二", "第三", "最后",
                                                    "一方面", "另一方面", "1.",   "2.",   "1、",  "2、"};
const std::vector<std::string_view> kOwnRole = {"我负责",   "我主导", "我牵头",   "我的角色", "我的任务",
                                                "我的职责", "由我",   "我独立",   "我作为",   "我带",
                                                "我是负责", "我亲自", "我一个人", "我自己"};
// Words that open a clause without carrying its content.
const std::vector<std::string_view> kOpeners = {"首先", "其次",   "然后",   "接着", "最后",   "最终",   "结果",
                                                "所以", "因此",   "后来",   "其实", "另外",   "同时",   "并且",
                                                "而且", "于是",   "嗯",     "啊",   "呃",     "就是",   "那个",
                                                "当时", "主要是", "基本上", "也",   "我觉得", "我认为", "我个人觉得"};

struct Clause {
  std::string text;  // without its closing mark
  bool sentence_end = false;
};

bool is_clause_mark(char32_t c) {
  return c == U'，' || c == U'。' || c == U'！' || c == U'？' || c == U'；' || c == U',' || c == U';' || c == U'!' ||
         c == U'?' || c == U'\n';
}

std::vector<Clause> clauses(std::string_view answer) {
  std::vector<Clause> out;
  std::u32string current;
  auto flush = [&](bool end) {
    auto t = text::trim(text::encode(current));
    if (!t.empty())
      out.push_back({std::move(t), end});
    else if (end && !out.empty())
      out.back().sentence_end = true;
    current.clear();
  };
  for (char32_t c : text::decode(answer)) {
    if (is_clause_mark(c))
      flush(c != U'，' && c != U',');
    else
      current += c;
  }
  flush(true);
  return out;
}

// "我" followed by a verb ("我拿出", "我约了") names an action; not "我们", "我是", "我觉得"…
bool first_person_verb(std::string_view clause) {
  static const std::u32string kNotVerbs = U"们是叫觉认的在也很比对想喜希今现毕来姓有会要能几一两三这那些都和跟团公组";
  const auto cps = text::decode(clause);
  for (std::size_t i = 0; i + 1 < cps.size(); ++i) {
    if (cps[i] != U'我') continue;
    // "我们重构了…" is the team's action: an action still, though not the candidate's own.
    const std::size_t at = i + 2 < cps.size() && cps[i + 1] == U'们' ? i + 2 : i + 1;
    if (text::is_cjk(cps[at]) && kNotVerbs.find(cps[at]) == std::u32string::npos) return true;
  }
  return false;
}

StarPart marked_part(std::string_view clause) {
  if (text::contains_any(clause, kResult)) return StarPart::result;
  if (text::contains_any(clause, kTask)) return StarPart::task;
  if (text::contains_any(clause, kSituation)) return StarPart::situation;
  if (text::contains_any(clause, kAction) || first_person_verb(clause)) return StarPart::action;
  return StarPart::none;
}

std::string without_openers(std::string s) {
  for (bool again = true; again;) {
    again = false;
    for (auto w : kOpeners)
      if (s.size() > w.size() && s.compare(0, w.size(), w) == 0) {
        s = text::trim(s.substr(w.size()));
        again = true;
      }
  }
  // "我用 SQL 拉了数据" is quoted "用 SQL 拉了数据"; "我叫周洁" and "我们团队…" keep their subject.
  if (s.size() > 9 && s.compare(0, 3, "我") == 0 && s.compare(0, 6, "我们") != 0 && first_person_verb(s.substr(0, 6)))
    s = s.substr(3);
  return s;
}

}  // namespace

std::vector<StarSegment> star_segments(std::string_view answer) {
  const auto cs = clauses(answer);
  std::vector<StarPart> parts;
  for (const auto& c : cs) parts.push_back(marked_part(c.text));
  // Unmarked clauses continue the part before them; those that open the answer stay unmarked
  // (an opinion or a preamble is no situation).
  for (std::size_t i = 1; i < parts.size(); ++i)
    if (parts[i] == StarPart::none) parts[i] = parts[i - 1];

  std::vector<StarSegment> out;
  for (std::size_t i = 0; i < cs.size(); ++i) {
    if (!out.empty() && out.back().part == parts[i])
      out.back().text += (cs[i - 1].sentence_end ? "。" : "，") + cs[i].text;
    else
      out.push_back({parts[i], cs[i].text});
  }
  return out;
}

AnswerFeatures measure_answer(std::string_view answer, const std::vector<std::string>& keywords) {
  AnswerFeatures f;
  const auto m = text::measure(answer);
  f.length = m.cjk_chars + m.ascii_words;
  f.quantified = static_cast<int>(m.numbers) +
                 static_cast<int>(text::count_occurrences(answer, {"翻倍", "翻了一番", "两倍", "三倍", "一半"}));
  for (const auto& s : star_segments(answer)) {
    f.has_situation |= s.part == StarPart::situation;
    f.has_task |= s.part == StarPart::task;
    f.has_action |= s.part == StarPart::action;
    f.has_result |= s.part == StarPart::result;
  }
  f.star_parts = f.has_situation + f.has_task + f.has_action + f.has_result;
  // "我" that is not "我们" inside an action or a task names the candidate's own part.
  const auto cps = text::decode(answer);
  bool first_person = false;
  for (std::size_t i = 0; i < cps.size(); ++i)
    if (cps[i] == U'我' && (i + 1 >= cps.size() || cps[i + 1] != U'们')) {
      const auto rest = text::encode(std::u32string_view(cps).substr(i, 6));
      first_person |= text::contains_any(rest, kAction) || text::contains_any(rest, kTask) || first_person_verb(rest);
    }
  f.own_role = first_person || text::contains_any(answer, kOwnRole);
  f.team_only = !f.own_role && text::contains(answer, "我们");
  f.enumerated = text::count_occurrences(answer, kEnumeration) >= 2;
  for (const auto& k : keywords) {
    if (text::contains_keyword(answer, k))
      f.covered.push_back(k);
    else
      f.missing.push_back(k);
  }
  return f;
}

int answer_score(const AnswerFeatures& f, bool has_keywords) {
  // Content: the STAR parts (action and result weigh most), the candidate's own role, numbers
  // and the job's keywords. Length adds a little and only a very long answer loses by it.
  const double parts =
      (f.has_situation ? 8.0 : 0) + (f.has_task ? 8.0 : 0) + (f.has_action ? 14.0 : 0) + (f.has_result ? 14.0 : 0);
  const double role = f.own_role ? 6.0 : 0;
  const double numbers = std::min(f.quantified, 3) * 6.0;
  const double total_keywords = static_cast<double>(f.covered.size() + f.missing.size());
  const double keywords = has_keywords && total_keywords > 0 ? 18.0 * f.covered.size() / total_keywords : 9.0;
  const double enumeration = f.enumerated ? 4.0 : 0;
  const double l = static_cast<double>(f.length);
  double length;
  if (l < 20)
    length = 0;
  else if (l < 80)
    length = 10.0 * (l - 20.0) / 60.0;
  else if (l <= 800)
    length = 10.0;
  else
    length = std::max(0.0, 10.0 - (l - 800.0) / 50.0);
  // A few words cannot earn full marks for the markers they happen to contain.
  const double brevity = l < 30 ? 0.5 : 1.0;
  const double score = length + (parts + role + numbers + keywords + enumeration) * brevity;
  return std::clamp(static_cast<int>(std::lround(score)), 0, 100);
}

std::string quotable_fact(std::string_view answer, std::size_t max_chars) {
  std::string best;
  int best_rank = -1;
  for (const auto& c : clauses(answer)) {
    auto t = without_openers(c.text);
    const auto chars = text::char_count(t);
    if (chars < 3) continue;
    const bool number = text::measure(t).numbers > 0;
    const bool result = text::contains_any(t, kResult);
    // Three characters ("上线了") say too little to quote unless nothing else does.
    const int rank = chars < 4                             ? 0
                     : number && result                    ? 5
                     : number                              ? 4
                     : text::contains_any(c.text, kAction) ? 3
                     : result                              ? 2
                                                           : 1;
    if (rank > best_rank || (rank == best_rank && chars > text::char_count(best) && rank == 1)) {
      best = std::move(t);
      best_rank = rank;
    }
  }
  return best.empty() ? best : text::cut_at_clause(best, max_chars);
}

}  // namespace lumora::ai::offline
