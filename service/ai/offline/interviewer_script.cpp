#include "ai/offline/interviewer_script.hpp"

#include "ai/offline/answer_features.hpp"
#include "ai/offline/candidate_turns.hpp"
#include "ai/offline/interview_coverage.hpp"
#include "ai/offline/resume_reading.hpp"
#include "ai/text/utf8.hpp"

#include <optional>
#include <set>
#include <vector>

namespace lumora::ai::offline {
namespace {

// ---- Fixed sentences ------------------------------------------------------------------------

const std::string kClosing = "最后，你有什么想问我们的吗？";
const std::string kFarewell = "好的，今天的面试就到这里，感谢你的时间。你可以点击“结束面试”生成复盘报告。";
const std::string kAlreadyOver = "本次面试的问题已经全部结束，请点击“结束面试”查看复盘报告。";
const std::string kTimeUp = "时间差不多了。";
const std::string kIntroMore = "能再多介绍一些吗？比如你做过的与这个岗位最相关的一段经历，以及你擅长的技能。";
const std::vector<std::string> kBehavioural = {
    "讲一次你和团队成员意见不一致、或者压力很大的经历，你是怎么处理的？",
    "换个角度：讲一次你在压力很大或者和同事有分歧的情况下把事情推进下去的经历。"};
// Said before the question again; a later turn is read from after them.
const std::string kRepeatLead = "好的，我再说一遍：";
const std::string kBackToLead = "先回到刚才的问题：";
const std::string kUnansweredLead = "刚才的问题你还没有回答：";
const std::vector<std::string> kLeads = {kRepeatLead, kBackToLead, kUnansweredLead};
// Said instead of the project question when the answers already told of the project.
const std::string kToldLead = "你已经讲到了「";

// Probes by the part an answer left out; each in two wordings.
enum class Gap { example, own_role, action, result, numbers, situation, depth };
const std::vector<std::pair<Gap, std::vector<std::string>>> kProbes = {
    {Gap::example, {"能结合一次你亲身经历的事讲讲吗？", "有没有一个具体的例子？当时是什么情况？"}},
    {Gap::own_role, {"其中你本人具体负责哪一部分？", "这里面哪些是你亲自做的？", "你个人在里面承担的是哪一块？"}},
    {Gap::action,
     {"你具体是怎么做的？能按步骤讲讲吗？", "当时你采取了哪些关键动作？",
      "能展开说说你的做法吗？先做了什么，后做了什么？"}},
    {Gap::result, {"最后结果怎么样？", "这件事最终带来了什么变化？", "做完之后效果如何？"}},
    {Gap::numbers,
     {"这个效果有没有具体的数据，比如提升了多少？", "能用数字说明一下效果吗？", "有没有量化的结果可以分享？"}},
    {Gap::situation,
     {"当时是在什么背景下做这件事的？", "能先讲讲当时的背景和你要解决的问题吗？", "这件事的起因是什么？"}},
    {Gap::depth,
     {"这个结果是怎么衡量出来的？过程中最难的取舍是什么？", "如果重新做一次，你会在哪里做得不一样？为什么？"}},
};

// Acknowledgements of an answer with substance, quoting it; a quantified fact is called concrete.
const std::vector<std::string> kAcks = {"好的，你提到“%”。", "明白，“%”。", "嗯，你说到“%”，我记下了。",
                                        "谢谢，你讲到了“%”。"};
const std::vector<std::string> kConcreteAcks = {"你提到“%”，这个结果很具体。", "“%”——有数据支撑，很好。",
                                                "好的，“%”，这一点讲得很清楚。"};

// Questions back about the run itself get an answer at once.
const std::vector<std::string_view> kAboutTheRun = {"几个问题", "多少问题", "多长时间", "多久",
                                                    "面试流程", "还剩",     "还有几"};

std::string fill(const std::string& pattern, const std::string& value) {
  return text::replace_all(pattern, "%", value);
}

bool contains(const std::string& hay, const std::string& needle) { return text::contains(hay, needle); }

// ---- The questions of one run ---------------------------------------------------------------

enum class Ask { intro, intro_more, project, point, behavioural, probe, depth, closing, farewell, foreign };

struct Catalog {
  std::string intro;
  std::vector<std::string> project;  // wordings
  std::optional<Experience> project_x;
  std::vector<JobPoint> points;
  std::vector<std::vector<std::string>> point_texts;  // wordings per point
};

std::vector<std::string> point_wordings(const JobPoint& p) {
  if (p.duty)
    return {"岗位职责中提到“" + p.name + "”，你做过类似的工作吗？请结合一个具体的例子讲讲。",
            "这个岗位的一项职责是“" + p.name + "”。你以前做过相近的事吗？讲讲你是怎么做的。",
            "关于“" + p.name + "”这项职责，你过去有没有相近的经验？说说你负责的部分和结果。"};
  return {"这个岗位看重" + p.name + "，请结合你的实际经历，讲讲你在" + p.name + "方面做过的一件具体的事。",
          p.name + "是这个岗位的重点之一。你在哪段经历里做过" + p.name + "相关的工作？",
          "我们聊聊" + p.name + "：你在这方面最有代表性的一次实践是什么？结果如何？"};
}

Catalog catalog_for(const Json& job, const Json& resume_record) {
  Catalog c;
  const auto title = text_at(job, "title").empty() ? std::string("目标") : text_at(job, "title");
  c.intro =
      "你好，我是今天的 AI 面试官（离线模式）。欢迎参加「" + title + "」岗位的模拟面试。请先做一个简短的自我介绍。";

  const auto resume = read_resume(resume_record);
  const Experience* project = nullptr;
  for (const auto& x : resume.experiences)
    if (!x.name.empty() && (!project || (x.kind == "项目经历" && project->kind != "项目经历"))) project = &x;
  if (project) {
    c.project_x = *project;
    const auto name = "「" + text::cut_at_clause(project->name, 24) + "」";
    c.project = {"你在简历中提到" + name + "，请具体讲讲你在其中的角色、遇到的最大挑战，以及最终的结果。",
                 "我们聊聊简历里的" + name + "：你在其中负责什么？最难的地方在哪里？结果怎么样？"};
  } else {
    c.project = {"请分享一个你最有代表性的项目或实践经历：你负责什么，怎么做的，结果如何？",
                 "讲一段你最有代表性的经历吧：你负责什么、怎么做的、结果如何？"};
  }
  c.points = job_points(job);
  for (const auto& p : c.points) c.point_texts.push_back(point_wordings(p));
  return c;
}

// ---- Reading the run back -------------------------------------------------------------------

struct AskedTurn {
  Ask kind = Ask::foreign;
  int point = -1;
  std::string core;  // the question itself, as it would be asked again
  std::string reply;
  TurnKind reply_kind = TurnKind::empty;
};

// The part of an interviewer turn after a re-asking lead.
std::string body(const std::string& content) {
  std::size_t from = 0;
  for (const auto& lead : kLeads)
    if (const auto at = content.rfind(lead); at != std::string::npos) from = std::max(from, at + lead.size());
  return content.substr(from);
}

AskedTurn read_turn(const Catalog& c, const std::string& content) {
  const auto b = body(content);
  auto found = [&](const std::string& q) { return contains(b, q); };
  if (found(kFarewell) || found(kAlreadyOver)) return {Ask::farewell, -1, b};
  if (found(kClosing)) return {Ask::closing, -1, kClosing};
  if (found(c.intro)) return {Ask::intro, -1, c.intro};
  if (found(kIntroMore)) return {Ask::intro_more, -1, kIntroMore};
  for (const auto& q : c.project)
    if (found(q)) return {Ask::project, -1, q};
  for (std::size_t i = 0; i < c.point_texts.size(); ++i)
    for (const auto& q : c.point_texts[i])
      if (found(q)) return {Ask::point, static_cast<int>(i), q};
  for (const auto& q : kBehavioural)
    if (found(q)) return {Ask::behavioural, -1, q};
  for (const auto& [gap, wordings] : kProbes)
    for (const auto& q : wordings)
      if (found(q)) return {gap == Gap::depth ? Ask::depth : Ask::probe, -1, b};
  return {Ask::foreign, -1, b};
}

bool is_main(Ask k) {
  return k == Ask::intro || k == Ask::project || k == Ask::point || k == Ask::behavioural || k == Ask::foreign;
}

struct Run {
  std::vector<AskedTurn> turns;
  std::string answers;  // the real answers so far, joined
  std::set<int> points_asked;
  bool project_asked = false, behavioural_asked = false, intro_more_asked = false, depth_asked = false;
  bool project_told = false;
  int probes = 0;                           // probes asked so far, so that their wordings rotate
  int closing_talk = 0;                     // replies such as "好的，谢谢。" before the closing question
  std::string said;                         // everything the interviewer said
  std::vector<std::string> questions_back;  // the candidate's questions, deferred to the end
};

Run read_run(const Catalog& c, const Json& transcript) {
  Run run;
  for (auto& e : exchanges_of(transcript)) {
    if (e.question.empty()) continue;  // words before the opening belong to no question
    auto t = read_turn(c, e.question);
    t.reply = e.reply;
    t.reply_kind = e.kind;
    if (t.kind == Ask::point) run.points_asked.insert(t.point);
    run.project_asked |= t.kind == Ask::project;
    run.behavioural_asked |= t.kind == Ask::behavioural;
    run.intro_more_asked |= t.kind == Ask::intro_more;
    run.depth_asked |= t.kind == Ask::depth;
    run.probes += t.kind == Ask::probe || t.kind == Ask::depth;
    run.said += e.question + "\n";
    if (e.kind == TurnKind::answer) run.answers += e.reply + "\n";
    // The project told of in detail unasked (or the interviewer said so) counts as asked.
    run.project_asked |= c.project_x && contains(e.question, kToldLead);
    run.project_told |= c.project_x && e.kind == TurnKind::answer && text::measure(e.reply).cjk_chars >= 40 &&
                        answers_tell_of(*c.project_x, e.reply);
    if (e.kind == TurnKind::question_back && t.kind != Ask::closing) run.questions_back.push_back(e.reply);
    run.closing_talk += e.kind == TurnKind::closing && t.kind != Ask::closing;
    run.turns.push_back(std::move(t));
  }
  return run;
}

// ---- Choosing the move ----------------------------------------------------------------------

// The part the answer leaves out that is most worth asking about, if any.
std::optional<Gap> missing_part(const std::string& answer) {
  const auto f = measure_answer(answer, {});
  // An opinion or a habit ("我觉得沟通很重要", "我一般会先…") is no story: ask for one time it happened.
  const bool habit =
      !f.has_situation && f.quantified == 0 &&
      text::contains_any(answer, {"我会", "一般", "通常", "平时", "每次", "觉得", "认为", "很重要", "应该"});
  if ((has_substance(answer) && f.star_parts == 0) || habit) return Gap::example;
  if (!has_substance(answer) || !f.has_action) return Gap::action;
  if (f.team_only) return Gap::own_role;
  if (!f.has_result) return Gap::result;
  if (f.quantified == 0) return Gap::numbers;
  if (!f.has_situation && !f.has_task) return Gap::situation;
  return std::nullopt;
}

// The main question the current thread of probes belongs to, whether it was probed already,
// and how often the same question was met with a question back or closing talk before.
struct Thread {
  const AskedTurn* main = nullptr;
  bool probed = false;
  int deferrals = 0, nudges = 0;
};

Thread current_thread(const Run& run) {
  Thread t;
  const auto& last = run.turns.back();
  for (auto it = run.turns.rbegin() + 1; it != run.turns.rend() && it->core == last.core; ++it) {
    t.deferrals += it->reply_kind == TurnKind::question_back;
    t.nudges += it->reply_kind == TurnKind::closing;
  }
  for (auto it = run.turns.rbegin(); it != run.turns.rend(); ++it) {
    if (is_main(it->kind)) {
      t.main = &*it;
      break;
    }
    t.probed = true;  // a probe, a deeper question or a request for more on the way back
  }
  return t;
}

std::string quote_of(const std::string& answer) {
  if (has_substance(answer)) return quotable_fact(answer);
  // A thin answer is quoted whole, without its final mark.
  auto q = text::decode(text::cut_at_clause(text::trim(answer), 20));
  while (!q.empty() && (q.back() == U'。' || q.back() == U'！' || q.back() == U'.' || q.back() == U'，')) q.pop_back();
  return text::encode(q);
}

struct Phrasing {
  int variant = 0;  // turns so far, so that wordings rotate
  std::string pick(const std::vector<std::string>& wordings) const {
    return wordings[static_cast<std::size_t>(variant) % wordings.size()];
  }
};

std::string acknowledge(const std::string& answer, const Phrasing& ph) {
  if (!has_substance(answer)) return "好的。";
  const auto q = quotable_fact(answer);
  if (q.empty()) return "好的，谢谢你的回答。";
  return fill(ph.pick(text::measure(q).numbers > 0 ? kConcreteAcks : kAcks), q);
}

// A probe in a wording not yet used in the run, led by a quote of the answer; empty when every
// wording of that probe was used.
std::string probe(Gap gap, const std::string& answer, const Run& run) {
  for (const auto& [g, wordings] : kProbes) {
    if (g != gap) continue;
    for (std::size_t k = 0; k < wordings.size(); ++k) {
      const auto& w = wordings[(static_cast<std::size_t>(run.probes) + k) % wordings.size()];
      if (run.said.find(w) != std::string::npos) continue;
      auto q = quote_of(answer);
      if (gap == Gap::own_role) {  // quote what "我们" did ("我们重构了…"), to ask for the candidate's part
        std::string team;
        for (const auto& c : text::clauses(answer))
          if (text::contains(c, "我们") && text::char_count(c) >= 6 && (team.empty() || text::contains(c, "了"))) {
            team = c;
            if (text::contains(c, "了")) break;
          }
        if (!team.empty()) q = text::cut_at_clause(team, 28);
      }
      const std::string lead = q.empty() ? "" : has_substance(answer) ? "你提到“" + q + "”，" : "你说“" + q + "”，";
      return lead + w;
    }
  }
  return {};
}

// The next main question, with what to say before it; nullopt when only the closing is left.
std::optional<std::string> next_main(const Catalog& c, const Run& run, const Phrasing& ph, std::string& preface) {
  if (!run.project_asked) {
    if (run.project_told) {
      preface += kToldLead + text::cut_at_clause(c.project_x->name, 24) + "」，我们换个方向。";
    } else {
      return ph.pick(c.project);
    }
  }
  constexpr std::size_t kMaxPointQuestions = 4;
  if (run.points_asked.size() < kMaxPointQuestions)
    for (std::size_t i = 0; i < c.points.size(); ++i)
      if (!run.points_asked.count(static_cast<int>(i)) && !answers_cover(c.points[i], run.answers))
        return ph.pick(c.point_texts[i]);
  const bool told_conflict = text::contains_any(run.answers, {"意见不一致", "分歧", "冲突", "压力很大", "吵"});
  if (!run.behavioural_asked && !told_conflict) return ph.pick(kBehavioural);
  return std::nullopt;
}

std::string closing_turn(const Run& run) {
  std::string out;
  if (!run.questions_back.empty())
    out += "你之前问到“" + text::cut_at_clause(run.questions_back.back(), 20) +
           "”，这类具体情况建议在正式面试中向业务面试官确认。";
  return out + kClosing;
}

std::string answer_to_question_back(const std::string& question) {
  return "谢谢你的提问。关于“" + text::cut_at_clause(question, 20) +
         "”，离线模式下我没有这家公司的内部信息，建议在正式面试中向业务面试官确认；能问出这个问题，说明你对岗位做了思考"
         "。";
}

}  // namespace

Json next_interviewer_turn(const InterviewTurnInput& input) {
  const Json job = input.job.is_object() ? input.job : Json::object();
  const auto catalog = catalog_for(job, input.resume);
  const auto run = read_run(catalog, input.transcript);
  auto turn = [](std::string content) {
    Json out = Json::object();
    out["content"] = std::move(content);
    return out;
  };
  if (run.turns.empty()) return turn(catalog.intro);

  const auto& last = run.turns.back();
  const Phrasing ph{static_cast<int>(run.turns.size())};
  const auto& reply = last.reply;
  if (last.kind == Ask::farewell) return turn(kAlreadyOver);

  switch (last.reply_kind) {
    case TurnKind::empty:
      return turn(last.core);  // nothing new to answer: the open question stands
    case TurnKind::repeat_request:
      return turn(kRepeatLead + last.core);
    default:
      break;
  }
  if (last.kind == Ask::closing) {
    if (last.reply_kind == TurnKind::question_back) return turn(answer_to_question_back(reply) + kFarewell);
    return turn(kFarewell);
  }

  const auto thread = current_thread(run);
  const bool time_up = input.planned_minutes > 0 && input.elapsed_seconds >= input.planned_minutes * 60;
  std::string preface;
  switch (last.reply_kind) {
    case TurnKind::question_back:
      if (text::contains_any(reply, kAboutTheRun))
        return turn("这场模拟面试计划 " + std::to_string(input.planned_minutes) +
                    " 分钟，还有几个问题，时间到了我会提醒你。" + kBackToLead + last.core);
      if (thread.deferrals == 0 && !time_up) return turn("这个问题我们留到最后再聊。" + kBackToLead + last.core);
      preface = "这个问题同样留到最后。";
      break;
    case TurnKind::closing:
      // Closing talk a second time in the run: the candidate wants to finish.
      if (run.closing_talk > 1 && !time_up) return turn("好的，那我们进入最后一个环节。" + closing_turn(run));
      if (thread.nudges == 0 && !time_up)
        return turn((text::contains(reply, "谢") ? "不客气。" : "嗯，") + kUnansweredLead + last.core +
                    "如果想提前结束，也可以点击“结束面试”。");
      preface = "好的。";
      break;
    case TurnKind::refusal:
      preface = "没关系，这一点可以面试后再准备。";
      break;
    default:
      break;
  }

  if (last.reply_kind == TurnKind::answer) {
    if (time_up) return turn(acknowledge(reply, ph) + kTimeUp + closing_turn(run));
    // A self-introduction of a line or so gets one request for more.
    if (last.kind == Ask::intro && !run.intro_more_asked && text::measure(reply).cjk_chars < 22) {
      const auto q = quotable_fact(reply, 20);
      return turn((q.empty() ? std::string("好的。") : "你提到“" + q + "”。") + kIntroMore);
    }
    // One probe per question, on the part the answer left out; on a complete answer to a
    // question about experience, once per run, a deeper one.
    const bool about_experience = thread.main && thread.main->kind != Ask::intro;
    if (about_experience && !thread.probed) {
      const auto gap = missing_part(reply);
      const auto p = gap ? probe(*gap, reply, run) : !run.depth_asked ? probe(Gap::depth, reply, run) : std::string();
      if (!p.empty()) return turn(p);
    }
    preface = acknowledge(reply, ph);
  }
  if (time_up) return turn(preface + kTimeUp + closing_turn(run));
  if (const auto next = next_main(catalog, run, ph, preface)) return turn(preface + *next);
  return turn(preface + closing_turn(run));
}

}  // namespace lumora::ai::offline
