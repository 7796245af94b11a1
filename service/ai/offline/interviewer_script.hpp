#pragma once
// The offline interviewer: a small dialogue manager. Each turn it
//  1. reads the run back from the transcript (which question each interviewer turn asked, and
//     what kind of turn the candidate gave: answer, question back, request to repeat, refusal,
//     closing talk), so it needs no state of its own;
//  2. tracks what the real answers covered (the job's skills and duties, the resume's project);
//  3. chooses the move: repeat the question, defer a question back to the end, probe the part
//     an answer left out (own role, action, result, numbers, situation), ask one deeper question
//     on a complete answer, move to an uncovered point, or close when time is up;
//  4. phrases it, quoting the answer it responds to, in wordings that vary.
// It opens with a self-introduction and the candidate's own project, asks at most four of the
// job's points, one behavioural question, and closes. It never asks the same thing twice.
#include "ai/ai_engine.hpp"

namespace lumora::ai::offline {

// {content}: the interviewer's next turn.
Json next_interviewer_turn(const InterviewTurnInput& input);

}  // namespace lumora::ai::offline
