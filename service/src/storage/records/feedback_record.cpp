/*
 * Stores a user's feedback and lists all feedback joined with each sender's mobile number, both
 * shaped as the client shows them. create_feedback builds its reply from its arguments and the new
 * id instead of reading the row back.
 */
#include "storage/records/feedback_record.hpp"

namespace lumora {

Json create_feedback(const Database::Lease& db, std::int64_t user_id, const std::string& category,
                     const std::string& content, std::int64_t now) {
  db.prepare("INSERT INTO feedbacks (user_id, category, content, created_at) VALUES (?, ?, ?, ?)")
      .bind_all(user_id, category, content, now)
      .run();
  // last_insert_id is read straight after the insert so that no other statement can change it.
  return Json{{"id", db.last_insert_id()},
              {"category", category},
              {"content", content},
              {"create_datetime", iso_datetime(now)}};
}

Json list_all_feedbacks(const Database::Lease& db) {
  // The inner join leaves out feedback whose user row no longer exists. Equal times are ordered by
  // descending id.
  auto row = db.prepare(
      "SELECT f.id, f.user_id, u.mobile, f.category, f.content, f.created_at FROM feedbacks f "
      "JOIN users u ON u.id = f.user_id ORDER BY f.created_at DESC, f.id DESC");
  Json list = Json::array();
  while (row.step()) {
    list.push_back(Json{{"id", row.integer(0)},
                        {"user_id", row.integer(1)},
                        {"mobile", row.text(2)},
                        {"category", row.text(3)},
                        {"content", row.text(4)},
                        {"create_datetime", iso_datetime(row.integer(5))}});
  }
  return list;
}

}  // namespace lumora
