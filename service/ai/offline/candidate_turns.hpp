#pragma once
// What a candidate's turn in an interview is: an answer, a question back to the interviewer, a
// request to hear the question again, a refusal ("没做过"), closing talk ("好的，谢谢。") or
// nothing. The interviewer chooses its move from it and the review judges only real answers.
#include "ai/json.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace lumora::ai::offline {

enum class TurnKind { answer, question_back, repeat_request, refusal, closing, empty };

TurnKind classify_turn(std::string_view turn);

// An answer with something to respond to: long enough, or short but naming an action, a
// result or a number.
bool has_substance(std::string_view answer);

// One question of the interviewer and what the candidate said to it.
struct Exchange {
  std::string question;  // the interviewer's turn
  std::string reply;     // the candidate's turn after it; empty when none came
  TurnKind kind = TurnKind::empty;
  int index = 0;  // the reply's position among the real answers (1-based), 0 for other turns
};

// The transcript as exchanges, in order. Candidate turns before the first question, or two in
// a row, are joined to the exchange they follow.
std::vector<Exchange> exchanges_of(const Json& transcript);

// The candidate's real answers (kind Answer), each with the question it answers.
std::vector<Exchange> real_answers(const Json& transcript);

}  // namespace lumora::ai::offline
