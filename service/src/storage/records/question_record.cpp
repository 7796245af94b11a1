/*
 * Stores a user's questions, each optionally filed under one of the user's jobs. Creation checks
 * inside a transaction that the job belongs to the user before inserting. Generated batches are
 * inserted together with a single usage record for their tokens. The single-field changes share
 * change_question, which runs an UPDATE scoped to the user and reads the row back.
 */
#include "storage/records/question_record.hpp"

#include "storage/records/usage_record.hpp"

namespace lumora {

namespace {
constexpr const char* kColumns =
    "SELECT id, job_id, category, importance, content, answer_guide, source, is_favorite, practice_count, "
    "user_answer, created_at, updated_at FROM questions ";

Json question_from_row(const Statement& row) {
  Json q;
  q["id"] = row.integer(0);
  // job_id is NULL for a question not filed under a job, and is then given as JSON null.
  q["job"] = row.is_null(1) ? Json(nullptr) : Json(row.integer(1));
  q["category"] = row.text(2);
  q["importance"] = row.integer(3);
  q["content"] = row.text(4);
  q["answer_guide"] = row.text(5);
  q["source"] = row.text(6);
  q["is_favorite"] = row.integer(7) != 0;
  q["practice_count"] = row.integer(8);
  q["user_answer"] = row.text(9);
  q["create_datetime"] = iso_datetime(row.integer(10));
  q["update_datetime"] = iso_datetime(row.integer(11));
  return q;
}

// True only when the job exists and belongs to this user.
bool job_is_users(const Database::Lease& db, std::int64_t user_id, std::int64_t job_id) {
  auto row = db.prepare("SELECT 1 FROM jobs WHERE id = ? AND user_id = ?");
  row.bind_all(job_id, user_id);
  return row.step();
}

std::int64_t insert_question(const Database::Lease& db, std::int64_t user_id, const QuestionDraft& d,
                             std::int64_t now) {
  db.prepare(
        "INSERT INTO questions (user_id, job_id, category, importance, content, answer_guide, source, "
        "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind_all(user_id, d.job_id, d.category, d.importance, d.content, d.answer_guide, d.source, now, now)
      .run();
  // Takes the id from last_insert_id, so this must run right after the insert on the same lease.
  return db.last_insert_id();
}

// Runs an UPDATE on one of the user's questions and reads it back.
template <class... Values>
std::optional<Json> change_question(const Database::Lease& db, std::int64_t user_id, std::int64_t question_id,
                                    std::string_view set_clause, const Values&... values) {
  // The set_clause placeholders come first and values binds them in order, leaving id and user_id
  // for the last two. For example, record_question_practice binds answer, now, question_id,
  // user_id.
  db.prepare("UPDATE questions SET " + std::string(set_clause) + " WHERE id = ? AND user_id = ?")
      .bind_all(values..., question_id, user_id)
      .run();
  // 0 when the question is missing or belongs to another user.
  if (db.changes() == 0) return std::nullopt;
  return find_question(db, user_id, question_id);
}
}  // namespace

std::optional<Json> find_question(const Database::Lease& db, std::int64_t user_id, std::int64_t question_id) {
  auto row = db.prepare(std::string(kColumns) + "WHERE id = ? AND user_id = ?");
  row.bind_all(question_id, user_id);
  if (!row.step()) return std::nullopt;
  return question_from_row(row);
}

Json list_questions(const Database::Lease& db, std::int64_t user_id) {
  auto row = db.prepare(std::string(kColumns) + "WHERE user_id = ? ORDER BY created_at DESC, id DESC");
  row.bind_all(user_id);
  Json list = Json::array();
  while (row.step()) list.push_back(question_from_row(row));
  return list;
}

std::vector<std::string> question_texts_of_job(const Database::Lease& db, std::int64_t user_id, std::int64_t job_id) {
  // There is no ORDER BY, so the texts come in whatever order the database yields.
  auto rows = db.prepare("SELECT content FROM questions WHERE user_id = ? AND job_id = ?");
  rows.bind_all(user_id, job_id);
  std::vector<std::string> texts;
  while (rows.step()) texts.push_back(rows.text(0));
  return texts;
}

std::optional<Json> create_question(const Database::Lease& db, std::int64_t user_id, const QuestionDraft& draft,
                                    std::int64_t now) {
  std::int64_t id = 0;
  {
    Transaction tx(db);
    // Returns before the commit when the draft names a job the user does not own; a draft without
    // job_id skips the check.
    if (draft.job_id && !job_is_users(db, user_id, *draft.job_id)) return std::nullopt;
    id = insert_question(db, user_id, draft, now);
    tx.commit();
  }
  return find_question(db, user_id, id);
}

Json create_generated_questions(const Database::Lease& db, std::int64_t user_id,
                                const std::vector<QuestionDraft>& drafts, std::string_view usage_source,
                                std::int64_t tokens, std::int64_t now) {
  std::vector<std::int64_t> ids;
  {
    Transaction tx(db);
    for (const auto& d : drafts) {
      // One foreign or missing job discards the whole batch: the loop returns an empty list before
      // the usage record and the commit.
      if (d.job_id && !job_is_users(db, user_id, *d.job_id)) return Json::array();
      ids.push_back(insert_question(db, user_id, d, now));
    }
    // Tokens are recorded once per batch, in the same transaction as its questions.
    record_ai_usage(db, user_id, usage_source, tokens, now);
    tx.commit();
  }
  Json created = Json::array();
  // Rows are read back after the commit; any that vanished meanwhile are left out of the result.
  for (auto id : ids)
    if (auto q = find_question(db, user_id, id)) created.push_back(*q);
  return created;
}

std::optional<Json> set_question_importance(const Database::Lease& db, std::int64_t user_id, std::int64_t question_id,
                                            std::int64_t importance, std::int64_t now) {
  return change_question(db, user_id, question_id, "importance = ?, updated_at = ?", importance, now);
}

std::optional<Json> toggle_question_favorite(const Database::Lease& db, std::int64_t user_id, std::int64_t question_id,
                                             std::int64_t now) {
  // 1 - is_favorite flips 0 to 1 and 1 to 0 in one statement, without reading the old value first.
  return change_question(db, user_id, question_id, "is_favorite = 1 - is_favorite, updated_at = ?", now);
}

std::optional<Json> record_question_practice(const Database::Lease& db, std::int64_t user_id, std::int64_t question_id,
                                             const std::string& answer, std::int64_t now) {
  // Each call adds one to the practice count, and the new answer replaces the previous one.
  return change_question(db, user_id, question_id,
                         "user_answer = ?, practice_count = practice_count + 1, updated_at = ?", answer, now);
}

}  // namespace lumora
