/*
 * Reads and writes a user's analyses as client JSON. Every read selects kColumns and maps rows by
 * position in analysis_from_row, so the two must change together. store_charged_analysis inserts
 * the analysis and records its token usage in one transaction, then reads the row back after the
 * commit to return its stored form.
 */
#include "storage/records/analysis_record.hpp"

#include "http/envelope.hpp"
#include "storage/records/usage_record.hpp"

namespace lumora {

namespace {
// The trailing space lets each query append its WHERE clause directly.
constexpr const char* kColumns =
    "SELECT id, analysis_type, job_id, score, job_title, job_company, result, created_at FROM analyses ";

Json analysis_from_row(const Statement& row) {
  Json a;
  a["id"] = row.integer(0);
  a["analysis_type"] = row.text(1);
  // The job link is NULL once the job is gone, and the client then gets null.
  a["job"] = row.is_null(2) ? Json(nullptr) : Json(row.integer(2));
  a["score"] = optional_number(row, 3);
  a["job_title"] = row.text(4);
  a["job_company"] = row.text(5);
  a["result"] = stored_json(row.text(6), Json::object());
  a["create_datetime"] = iso_datetime(row.integer(7));
  return a;
}
}  // namespace

Json list_analyses(const Database::Lease& db, std::int64_t user_id) {
  // Rows with equal created_at come out by descending id, so the later insert comes first.
  auto row = db.prepare(std::string(kColumns) + "WHERE user_id = ? ORDER BY created_at DESC, id DESC");
  row.bind_all(user_id);
  Json list = Json::array();
  while (row.step()) list.push_back(analysis_from_row(row));
  return list;
}

std::optional<Json> latest_analysis(const Database::Lease& db, std::int64_t user_id, std::string_view type) {
  auto row = db.prepare(std::string(kColumns) +
                        "WHERE user_id = ? AND analysis_type = ? ORDER BY created_at DESC, id DESC LIMIT 1");
  row.bind_all(user_id, type);
  if (!row.step()) return std::nullopt;
  return analysis_from_row(row);
}

std::int64_t insert_analysis(const Database::Lease& db, std::int64_t user_id, std::optional<std::int64_t> job_id,
                             std::string_view type, std::optional<double> score, std::string_view job_title,
                             std::string_view job_company, const Json& result, std::int64_t now) {
  // A job removed meanwhile leaves the link empty; the analysis keeps its title and company.
  db.prepare(
        "INSERT INTO analyses (user_id, job_id, analysis_type, score, job_title, job_company, result, created_at) "
        "VALUES (?, (SELECT id FROM jobs WHERE id = ? AND user_id = ?), ?, ?, ?, ?, ?, ?)")
      .bind_all(user_id, job_id, user_id, type, score, job_title, job_company, dump_json(result), now)
      .run();
  // Read right after the insert, before any other statement runs on this connection.
  return db.last_insert_id();
}

std::optional<Json> store_charged_analysis(const Database::Lease& db, std::int64_t user_id,
                                           std::optional<std::int64_t> job_id, std::string_view type,
                                           std::optional<double> score, std::string_view job_title,
                                           std::string_view job_company, const Json& result,
                                           std::string_view usage_source, std::int64_t tokens, std::int64_t now) {
  // The transaction lives only in this block, so the read-back below runs after commit.
  std::int64_t id = 0;
  {
    Transaction tx(db);
    id = insert_analysis(db, user_id, job_id, type, score, job_title, job_company, result, now);
    record_ai_usage(db, user_id, usage_source, tokens, now);
    tx.commit();
  }
  auto row = db.prepare(std::string(kColumns) + "WHERE id = ? AND user_id = ?");
  row.bind_all(id, user_id);
  // Nothing is returned if the row is gone by the time it is read back.
  if (!row.step()) return std::nullopt;
  return analysis_from_row(row);
}

}  // namespace lumora
