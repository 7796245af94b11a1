#pragma once
// Keys under which the usage ledger files each AI call; the client labels them.
namespace lumora::ai::feature_source {

inline constexpr const char* kResumeAnalysis = "resume_analysis";
inline constexpr const char* kJobMatch = "job_match";
inline constexpr const char* kResumeOptimize = "resume_optimize";
inline constexpr const char* kJobCollect = "job_collect";
inline constexpr const char* kJdOrganize = "jd_organize";
inline constexpr const char* kQuestionGenerate = "question_generate";
inline constexpr const char* kInterviewChat = "interview_chat";
inline constexpr const char* kInterviewReview = "interview_review";
inline constexpr const char* kSmartAnswer = "smart_answer";
inline constexpr const char* kSmartFill = "smart_fill";

}  // namespace lumora::ai::feature_source
