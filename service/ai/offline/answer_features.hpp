#pragma once
// Measurable features of a spoken or written answer, and the score built from them. One STAR
// reader labels the answer's clauses (situation, task, action, result); the score, the
// interviewer's probes, the review and the rewritten answer all use its labels, so what is
// counted as present is also what the rewrite shows. Content (parts, own role, numbers,
// keywords) weighs far more than length.
#include <string>
#include <string_view>
#include <vector>

namespace lumora::ai::offline {

enum class StarPart { situation, task, action, result, none };

// A run of the answer's own clauses that serve one part, in the answer's order.
struct StarSegment {
  StarPart part;
  std::string text;  // the candidate's words, without the final punctuation
};

// The answer cut into clauses and labelled. A clause without a marker continues the part
// before it; unmarked clauses that open the answer are StarPart::None.
std::vector<StarSegment> star_segments(std::string_view answer);

struct AnswerFeatures {
  std::size_t length = 0;  // Chinese characters plus ASCII words
  int star_parts = 0;      // 0 to 4
  bool has_situation = false, has_task = false, has_action = false, has_result = false;
  bool own_role = false;   // says what the candidate did personally ("我负责", "我用…")
  bool team_only = false;  // speaks of "我们" and never of the candidate's own part
  bool enumerated = false;
  int quantified = 0;  // numbers written in the answer
  std::vector<std::string> covered;
  std::vector<std::string> missing;
};

AnswerFeatures measure_answer(std::string_view answer, const std::vector<std::string>& keywords);

// 0 to 100.
int answer_score(const AnswerFeatures& features, bool has_keywords);

// The clause of the answer most worth quoting back: a quantified result, else a result, else
// the candidate's own action, else the longest clause. Connectives and the leading "我" are
// left off; cut at a clause boundary. Empty for an answer with nothing to quote.
std::string quotable_fact(std::string_view answer, std::size_t max_chars = 28);

}  // namespace lumora::ai::offline
