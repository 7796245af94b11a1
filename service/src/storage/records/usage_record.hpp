#pragma once
#include <cstdint>
#include <string_view>

#include "http/api_error.hpp"
#include "storage/database.hpp"

namespace lumora {

// Records one AI call: its feature-source key (resume_analysis, job_match, resume_optimize,
// job_collect, jd_organize, question_generate, interview_chat, interview_review, smart_answer, smart_fill)
// and the tokens it used.
void record_ai_usage(const Database::Lease& db, std::int64_t user_id, std::string_view source, std::int64_t tokens,
                     std::int64_t now);

// The payload of `analyses/token-usage/`: total, interview_seconds, interview_count,
// items (per source, largest first) and daily (the last 14 local days, oldest first).
Json usage_summary(const Database::Lease& db, std::int64_t user_id, std::int64_t now);

}  // namespace lumora
