#pragma once
// The scripted interviewer. It opens with a self-introduction and the candidate's own project,
// then follows the gaps: it asks about the job's skills and duties that the answers have not yet
// touched, follows up once on an answer that names no action or result, asks a behavioural
// question and closes. It never asks the same question twice in a run. Where the run stands is
// read back from the transcript, so the script needs no state of its own.
#include "ai/ai_engine.hpp"

#include <string>

namespace lumora::ai::offline {

// The follow-up on an answer without action or result; a topic, when known, is put in front.
inline constexpr const char* kActionResultFollowUp = "你具体做了什么？结果如何？";

// {content}: the interviewer's next turn.
Json nextInterviewerTurn(const InterviewTurnInput& input);

}  // namespace lumora::ai::offline
