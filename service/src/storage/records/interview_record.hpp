#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/database.hpp"
#include "storage/records/stored_json.hpp"

namespace lumora {

// Interview status values: created → finished (review being written) → completed.
inline constexpr const char* kInterviewInProgress = "in_progress";
inline constexpr const char* kInterviewReviewing = "reviewing";
inline constexpr const char* kInterviewCompleted = "completed";

std::optional<Json> find_interview(const Database::Lease& db, std::int64_t user_id, std::int64_t interview_id);
Json list_interviews(const Database::Lease& db, std::int64_t user_id);

// Starts an interview on one of the user's jobs (its title and company are kept with it);
// nothing when the job is not the user's or is gone.
std::optional<Json> create_interview(const Database::Lease& db, std::int64_t user_id, std::int64_t job_id,
                                     const std::string& interview_type, std::int64_t now);

struct FinishedInterview {
  std::optional<Json> record;  // empty when the interview is gone
  bool finished_now = false;   // false when it had been finished before
};
// Ends an interview that is in progress: stores the transcript and length when given and
// sets it to wait for its review.
FinishedInterview finish_interview(const Database::Lease& db, std::int64_t user_id, std::int64_t interview_id,
                                   const std::optional<Json>& transcript, std::optional<std::int64_t> duration_seconds,
                                   std::int64_t now);

// Writes the transcript only if nobody changed it since it was read; two turns racing on one
// interview would otherwise drop one of them.
bool replace_interview_transcript(const Database::Lease& db, std::int64_t user_id, std::int64_t interview_id,
                                  const Json& before, const Json& after);

// Stores the review of an interview still waiting for it, with the tokens it cost; false when
// the interview is gone or was reviewed already.
bool complete_interview_review(const Database::Lease& db, std::int64_t user_id, std::int64_t interview_id, double score,
                               const Json& review, std::string_view usage_source, std::int64_t tokens,
                               std::int64_t now);

bool remove_interview(const Database::Lease& db, std::int64_t user_id, std::int64_t interview_id);

struct InterviewRef {
  std::int64_t user_id = 0;
  std::int64_t interview_id = 0;
};
// Every interview still waiting for its review, oldest first.
std::vector<InterviewRef> interviews_awaiting_review(const Database::Lease& db);

}  // namespace lumora
