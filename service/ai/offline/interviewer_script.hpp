#pragma once
// The scripted interviewer: a planned sequence (self-introduction, resume
// projects, the JD's skills, a behavioural question, closing) with one
// follow-up per question when an answer is thin. Where the run stands is read
// back from the transcript, so the script needs no state of its own.
#include "ai/ai_engine.hpp"

#include <string>
#include <vector>

namespace lumora::ai::offline {

std::vector<std::string> interviewPlan(const Json& job, const Json& resume_record);

// {content}: the interviewer's next turn.
Json nextInterviewerTurn(const InterviewTurnInput& input);

}  // namespace lumora::ai::offline
