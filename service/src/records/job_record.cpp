/*
 * Reads a user's job rows into Json objects for the API, one by id or all newest first. Both
 * queries share one column list and job_from_row, and both filter on user_id.
 */
#include "records/job_record.hpp"

namespace lumora {

namespace {
// Column positions here fix the indexes job_from_row reads; adding a column means shifting both
// together.
constexpr const char* kColumns =
    "SELECT id, title, company, salary, experience, education, jd_text, ai_description, responsibilities, "
    "requirements, skills, source, created_at, updated_at FROM jobs ";

Json job_from_row(const Statement& row) {
  Json job;
  job["id"] = row.integer(0);
  job["title"] = row.text(1);
  job["company"] = row.text(2);
  job["salary"] = row.text(3);
  job["experience"] = row.text(4);
  job["education"] = row.text(5);
  job["jd_text"] = row.text(6);
  job["ai_description"] = row.text(7);
  // Responsibilities, requirements and skills are stored as JSON text and come back as arrays,
  // with an empty array as the fallback given to stored_json.
  job["responsibilities"] = stored_json(row.text(8), Json::array());
  job["requirements"] = stored_json(row.text(9), Json::array());
  job["skills"] = stored_json(row.text(10), Json::array());
  job["source"] = row.text(11);
  // created_at and updated_at hold epoch seconds, shown as local time with its offset.
  job["create_datetime"] = iso_datetime(row.integer(12));
  job["update_datetime"] = iso_datetime(row.integer(13));
  return job;
}
}  // namespace

std::optional<Json> find_job(const Database::Lease& db, std::int64_t user_id, std::int64_t job_id) {
  auto row = db.prepare(std::string(kColumns) + "WHERE id = ? AND user_id = ?");
  row.bind_all(job_id, user_id);
  // No row means either no such id or an id owned by another user; both give nullopt.
  if (!row.step()) return std::nullopt;
  return job_from_row(row);
}

Json list_jobs(const Database::Lease& db, std::int64_t user_id) {
  auto row = db.prepare(std::string(kColumns) + "WHERE user_id = ? ORDER BY created_at DESC, id DESC");
  row.bind_all(user_id);
  Json list = Json::array();
  while (row.step()) list.push_back(job_from_row(row));
  return list;
}

}  // namespace lumora
