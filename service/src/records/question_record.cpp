/*
 * Reads a user's question rows into Json objects for the API, one by id or all newest first. Both
 * queries share one column list and question_from_row, and both filter on user_id.
 */
#include "records/question_record.hpp"

namespace lumora {

namespace {
// The column order fixes the indexes question_from_row reads; the trailing space lets a WHERE
// clause follow.
constexpr const char* kColumns =
    "SELECT id, job_id, category, importance, content, answer_guide, source, is_favorite, practice_count, "
    "user_answer, created_at, updated_at FROM questions ";

Json question_from_row(const Statement& row) {
  Json q;
  q["id"] = row.integer(0);
  // A question without a job gives JSON null rather than 0.
  q["job"] = row.is_null(1) ? Json(nullptr) : Json(row.integer(1));
  q["category"] = row.text(2);
  q["importance"] = row.integer(3);
  q["content"] = row.text(4);
  q["answer_guide"] = row.text(5);
  q["source"] = row.text(6);
  // is_favorite is kept as an integer; any non-zero value reads as true.
  q["is_favorite"] = row.integer(7) != 0;
  q["practice_count"] = row.integer(8);
  q["user_answer"] = row.text(9);
  q["create_datetime"] = iso_datetime(row.integer(10));
  q["update_datetime"] = iso_datetime(row.integer(11));
  return q;
}
}  // namespace

std::optional<Json> find_question(const Database::Lease& db, std::int64_t user_id, std::int64_t question_id) {
  auto row = db.prepare(std::string(kColumns) + "WHERE id = ? AND user_id = ?");
  row.bind_all(question_id, user_id);
  if (!row.step()) return std::nullopt;
  return question_from_row(row);
}

Json list_questions(const Database::Lease& db, std::int64_t user_id) {
  // id DESC orders questions created in the same second.
  auto row = db.prepare(std::string(kColumns) + "WHERE user_id = ? ORDER BY created_at DESC, id DESC");
  row.bind_all(user_id);
  Json list = Json::array();
  while (row.step()) list.push_back(question_from_row(row));
  return list;
}

}  // namespace lumora
