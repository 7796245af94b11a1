/*
 * Sorts a candidate's interview turn into a kind by running fixed checks in order: empty, repeat
 * request, refusal, closing, then question back versus answer. The checks combine the word lists
 * below with a count of meaningful characters. exchanges_of turns a JSON transcript array into
 * interviewer questions paired with the candidate replies that follow, then classifies each reply.
 * real_answers keeps only the replies classified as answers. has_substance falls back on
 * measure_answer's STAR labels and numbers for mid-length answers.
 */
#include "ai/offline/candidate_turns.hpp"

#include "ai/offline/answer_features.hpp"
#include "ai/text/utf8.hpp"

namespace lumora::ai::offline {
namespace {

const std::vector<std::string_view> kRepeat = {"再说一遍", "再说一次", "再讲一遍",       "再问一遍",      "重复一下",
                                               "重复一遍", "没听清",   "没太听清",       "没听到",        "没听懂",
                                               "听不清",   "能再说",   "再念一遍",       "什么意思",      "请重复",
                                               "可以再说", "再说下",   "没明白您的问题", "没明白你的问题"};
const std::vector<std::string_view> kRefusal = {
    "不知道",     "不清楚",     "没做过",   "没有做过",   "不太了解",   "不了解",     "没接触过", "没有接触过",
    "没用过",     "没有用过",   "跳过",     "下一题",     "下一个问题", "不会",       "答不上",   "想不起来",
    "不方便",     "没有经验",   "没经验",   "不太会",     "没有相关",   "没什么经验", "说不好",   "不太懂",
    "不太清楚",   "没怎么用过", "没怎么用", "没怎么做过", "没怎么接触", "不太熟",     "不熟",     "没做过这",
    "没接触过这", "不太方便",   "不便透露", "保密"};
// "没用过 Axure，不过我用墨刀画过原型" is an answer.
const std::vector<std::string_view> kContrast = {"不过", "但是", "但", "可是", "虽然", "只是"};
// Words that carry nothing beyond politeness or hesitation.
const std::vector<std::string_view> kPolite = {
    "好的",   "谢谢", "感谢",   "没有了", "没有问题", "没问题", "就这些", "嗯嗯",   "明白", "了解了", "可以",
    "收到",   "再见", "辛苦了", "辛苦",   "面试官",   "暂时",   "其他",   "想问的", "问题", "没有",   "您",
    "你",     "了",   "啊",     "呀",     "哈",       "的",     "我",     "这边",   "嗯",   "好",     "行",
    "OK",     "ok",   "Ok",     "那",     "就",       "是",     "吧",     "呢",     "哦",   "对",     "抱歉",
    "对不起", "真的", "这个",   "确实",   "方面",     "目前",   "还",     "也",     "太",   "实在",   "一下"};
// Closing talk says one of these; a bare "是的" or "对" is a (thin) answer.
const std::vector<std::string_view> kClosingCues = {"谢谢",   "感谢", "没有了", "没有问题", "没问题",
                                                    "就这些", "再见", "辛苦",   "好的",     "嗯嗯",
                                                    "明白",   "收到", "了解了", "OK",       "ok"};
const std::vector<std::string_view> kAsking = {"请问",       "想问",       "想了解",  "我想知道",
                                               "能介绍一下", "能不能介绍", "可以介绍"};

std::size_t meaningful_chars(std::string_view s) {
  const auto m = text::measure(s);
  return m.cjk_chars + m.ascii_words + m.numbers;
}

// Strips the given words first, then every polite filler word wherever it occurs, and counts what
// is left. For example, "好的，谢谢" drops to 0.
std::size_t chars_without(std::string s, const std::vector<std::string_view>& words) {
  for (auto w : words) s = text::replace_all(std::move(s), w, "");
  for (auto w : kPolite) s = text::replace_all(std::move(s), w, "");
  return meaningful_chars(s);
}

bool is_question_sentence(const std::string& s, char32_t end) {
  return end == U'？' || end == U'?' || text::contains_any(s, kAsking);
}

// Sentences with the mark that ends each, for telling questions from statements.
std::vector<std::pair<std::string, char32_t>> marked_sentences(std::string_view turn) {
  std::vector<std::pair<std::string, char32_t>> out;
  std::u32string current;
  for (char32_t c : text::decode(turn)) {
    // Commas do not end a sentence, so "请问，薪资怎么算" stays one asking sentence.
    const bool end = c == U'。' || c == U'！' || c == U'？' || c == U'!' || c == U'?' || c == U'\n' || c == U'；';
    if (!end) {
      current += c;
      continue;
    }
    if (auto t = text::trim(text::encode(current)); !t.empty())
      out.emplace_back(std::move(t), c);
    else if (!out.empty() && (c == U'？' || c == U'?'))
      out.back().second = c;
    current.clear();
  }
  // Trailing text without a closing mark counts as a statement.
  if (auto t = text::trim(text::encode(current)); !t.empty()) out.emplace_back(std::move(t), U'。');
  return out;
}

}  // namespace

TurnKind classify_turn(std::string_view turn_in) {
  const auto turn = text::trim(turn_in);
  const auto chars = meaningful_chars(turn);
  if (chars == 0) return TurnKind::empty;
  // The checks run in this order, so a short turn holding both a repeat cue and a refusal cue is a
  // repeat request.
  if (chars <= 30 && text::contains_any(turn, kRepeat)) return TurnKind::repeat_request;
  // A contrast word, or 14 or more characters left once refusal and polite words are removed,
  // makes the turn an answer. "没用过 Axure，不过我用墨刀画过原型" is an answer for both reasons.
  if (chars <= 40 && text::contains_any(turn, kRefusal) && !text::contains_any(turn, kContrast) &&
      chars_without(turn, kRefusal) < 14)
    return TurnKind::refusal;
  // Besides a cue, at most two meaningful characters may survive polite-word removal, so "是的" with
  // no cue falls through to answer.
  if (chars <= 16 && text::contains_any(turn, kClosingCues) && chars_without(turn, {}) <= 2) return TurnKind::closing;

  // A question back: the turn ends with a question and says little else.
  const auto parts = marked_sentences(turn);
  std::size_t statement_chars = 0;
  bool asks = false;
  for (const auto& [s, end] : parts) {
    if (is_question_sentence(s, end))
      asks = true;
    else
      statement_chars += asks ? 100 : chars_without(s, {});  // a statement after the question: an answer
  }
  if (asks && statement_chars < 20) return TurnKind::question_back;
  return TurnKind::answer;
}

bool has_substance(std::string_view answer) {
  const auto chars = meaningful_chars(answer);
  // At 25 characters or more an answer always has substance, and under 10 it never does. In
  // between, it needs a STAR part or a number.
  if (chars >= 25) return true;
  if (chars < 10) return false;
  const auto f = measure_answer(answer, {});
  return f.star_parts > 0 || f.quantified > 0;
}

std::vector<Exchange> exchanges_of(const Json& transcript) {
  std::vector<Exchange> out;
  if (!transcript.is_array()) return out;
  for (const auto& entry : transcript) {
    const auto content = text::trim(text_at(entry, "content"));
    // Every role other than "assistant" is taken as the candidate.
    if (text_at(entry, "role") == "assistant") {
      // Each interviewer turn opens a new exchange. One that gets no reply keeps an empty reply
      // and classifies as empty.
      out.push_back({content, "", TurnKind::empty, 0});
      continue;
    }
    if (content.empty()) continue;
    // A candidate turn before any question gets an exchange with an empty question.
    if (out.empty()) out.push_back({});
    auto& e = out.back();
    // Consecutive candidate turns are joined by a newline, which marked_sentences treats as a
    // sentence end.
    e.reply += (e.reply.empty() ? "" : "\n") + content;
  }
  int answers = 0;
  for (auto& e : out) {
    e.kind = classify_turn(e.reply);
    // Only answers advance the count, so indexes run 1, 2, 3 over the real answers alone.
    if (e.kind == TurnKind::answer) e.index = ++answers;
  }
  return out;
}

std::vector<Exchange> real_answers(const Json& transcript) {
  std::vector<Exchange> out;
  for (auto& e : exchanges_of(transcript))
    if (e.kind == TurnKind::answer) out.push_back(std::move(e));
  return out;
}

}  // namespace lumora::ai::offline
