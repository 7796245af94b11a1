/*
 * Stores interviews and moves each one along a status path. Creation sets kInterviewInProgress,
 * finishing moves it to kInterviewReviewing, and complete_interview_review moves it to
 * kInterviewCompleted while charging tokens. Every update names the expected current status in its
 * WHERE clause and reads changes() to learn whether it applied, so a repeated or concurrent call
 * changes nothing. Each query taking a user id also matches it. Reads use kColumns and map rows by
 * position in interview_from_row.
 */
#include "storage/records/interview_record.hpp"

#include "http/envelope.hpp"
#include "storage/records/usage_record.hpp"

namespace lumora {

namespace {
constexpr const char* kColumns =
    "SELECT id, job_id, interview_type, job_title, job_company, status, score, transcript, review, "
    "duration_seconds, created_at, finished_at FROM interviews ";

Json interview_from_row(const Statement& row) {
  Json i;
  i["id"] = row.integer(0);
  i["job"] = row.is_null(1) ? Json(nullptr) : Json(row.integer(1));
  i["interview_type"] = row.text(2);
  i["job_title"] = row.text(3);
  i["job_company"] = row.text(4);
  i["status"] = row.text(5);
  i["score"] = optional_number(row, 6);
  i["transcript"] = stored_json(row.text(7), Json::array());
  // review stays NULL until the interview has been reviewed, and the client then gets null.
  i["review"] = row.is_null(8) ? Json(nullptr) : stored_json(row.text(8), Json(nullptr));
  i["duration_seconds"] = row.integer(9);
  i["create_datetime"] = iso_datetime(row.integer(10));
  i["finish_datetime"] = optional_time(row, 11);
  return i;
}
}  // namespace

std::optional<Json> find_interview(const Database::Lease& db, std::int64_t user_id, std::int64_t interview_id) {
  auto row = db.prepare(std::string(kColumns) + "WHERE id = ? AND user_id = ?");
  row.bind_all(interview_id, user_id);
  if (!row.step()) return std::nullopt;
  return interview_from_row(row);
}

Json list_interviews(const Database::Lease& db, std::int64_t user_id) {
  auto row = db.prepare(std::string(kColumns) + "WHERE user_id = ? ORDER BY created_at DESC, id DESC");
  row.bind_all(user_id);
  Json list = Json::array();
  while (row.step()) list.push_back(interview_from_row(row));
  return list;
}

std::optional<Json> create_interview(const Database::Lease& db, std::int64_t user_id, std::int64_t job_id,
                                     const std::string& interview_type, std::int64_t now) {
  // Copies the job's title and company at creation. A missing job or another user's job inserts no
  // row, and 806 then returns nothing.
  db.prepare(
        "INSERT INTO interviews (user_id, job_id, interview_type, job_title, job_company, status, created_at) "
        "SELECT user_id, id, ?, title, company, ?, ? FROM jobs WHERE id = ? AND user_id = ?")
      .bind_all(interview_type, kInterviewInProgress, now, job_id, user_id)
      .run();
  if (db.changes() == 0) return std::nullopt;
  return find_interview(db, user_id, db.last_insert_id());
}

// Absent transcript or duration keeps the stored one through COALESCE. Only an in-progress
// interview moves on, so a second call changes nothing yet still returns the record.
FinishedInterview finish_interview(const Database::Lease& db, std::int64_t user_id, std::int64_t interview_id,
                                   const std::optional<Json>& transcript, std::optional<std::int64_t> duration_seconds,
                                   std::int64_t now) {
  // Absent values keep what the service already holds.
  db.prepare(
        "UPDATE interviews SET transcript = COALESCE(?, transcript), duration_seconds = COALESCE(?, duration_seconds), "
        "status = ?, finished_at = ? WHERE id = ? AND user_id = ? AND status = ?")
      .bind_all(transcript ? std::optional<std::string>(dump_json(*transcript)) : std::nullopt, duration_seconds,
                kInterviewReviewing, now, interview_id, user_id, kInterviewInProgress)
      .run();
  FinishedInterview finished;
  // changes() is read before find_interview, because that runs another statement and replaces the
  // count.
  finished.finished_now = db.changes() > 0;
  finished.record = find_interview(db, user_id, interview_id);
  return finished;
}

bool replace_interview_transcript(const Database::Lease& db, std::int64_t user_id, std::int64_t interview_id,
                                  const Json& before, const Json& after) {
  // Compare-and-set on the stored text: the update applies only while it still equals
  // dump_json(before) exactly, so a transcript changed by someone else in between returns false.
  db.prepare("UPDATE interviews SET transcript = ? WHERE id = ? AND user_id = ? AND status = ? AND transcript = ?")
      .bind_all(dump_json(after), interview_id, user_id, kInterviewInProgress, dump_json(before))
      .run();
  return db.changes() > 0;
}

bool complete_interview_review(const Database::Lease& db, std::int64_t user_id, std::int64_t interview_id, double score,
                               const Json& review, std::string_view usage_source, std::int64_t tokens,
                               std::int64_t now) {
  Transaction tx(db);
  db.prepare("UPDATE interviews SET score = ?, review = ?, status = ? WHERE id = ? AND user_id = ? AND status = ?")
      .bind_all(score, dump_json(review), kInterviewCompleted, interview_id, user_id, kInterviewReviewing)
      .run();
  // Returns before record_ai_usage, so tokens are charged only when this call moved the status,
  // and the transaction is not committed.
  if (db.changes() == 0) return false;
  record_ai_usage(db, user_id, usage_source, tokens, now);
  tx.commit();
  return true;
}

bool remove_interview(const Database::Lease& db, std::int64_t user_id, std::int64_t interview_id) {
  // Matches user_id as well, so another user's id changes nothing and gives false.
  db.prepare("DELETE FROM interviews WHERE id = ? AND user_id = ?").bind_all(interview_id, user_id).run();
  return db.changes() > 0;
}

std::vector<InterviewRef> interviews_awaiting_review(const Database::Lease& db) {
  // Covers every user, oldest finished first, with id breaking ties.
  auto row = db.prepare("SELECT user_id, id FROM interviews WHERE status = ? ORDER BY finished_at, id");
  row.bind_all(kInterviewReviewing);
  std::vector<InterviewRef> refs;
  while (row.step()) refs.push_back({row.integer(0), row.integer(1)});
  return refs;
}

}  // namespace lumora
