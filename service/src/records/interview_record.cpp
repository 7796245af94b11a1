/*
 * Reads a user's interview rows into Json objects for the API, one by id or all of them. Both
 * queries share one column list and interview_from_row, and both filter on user_id, so another
 * user's interview is never returned.
 */
#include "records/interview_record.hpp"

namespace lumora {

namespace {
// The trailing space lets a WHERE clause be appended directly; the column order fixes the indexes
// interview_from_row reads.
constexpr const char* kColumns =
    "SELECT id, job_id, interview_type, job_title, job_company, status, score, transcript, review, "
    "duration_seconds, created_at, finished_at FROM interviews ";

Json interview_from_row(const Statement& row) {
  Json i;
  i["id"] = row.integer(0);
  // A null job_id becomes JSON null rather than 0.
  i["job"] = row.is_null(1) ? Json(nullptr) : Json(row.integer(1));
  i["interview_type"] = row.text(2);
  i["job_title"] = row.text(3);
  i["job_company"] = row.text(4);
  i["status"] = row.text(5);
  i["score"] = optional_number(row, 6);
  i["transcript"] = stored_json(row.text(7), Json::array());
  // A null review stays null, and null is also the fallback handed to stored_json for stored text.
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
  // id DESC orders rows created in the same second, since created_at holds whole epoch seconds.
  auto row = db.prepare(std::string(kColumns) + "WHERE user_id = ? ORDER BY created_at DESC, id DESC");
  row.bind_all(user_id);
  Json list = Json::array();
  while (row.step()) list.push_back(interview_from_row(row));
  return list;
}

}  // namespace lumora
