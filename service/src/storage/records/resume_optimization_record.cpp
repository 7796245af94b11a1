/*
 * Stores requests for resume optimization and lists them for operators across all users, newest
 * first, with id breaking ties.
 */
#include "storage/records/resume_optimization_record.hpp"

namespace lumora {

Json create_resume_optimization(const Database::Lease& db, std::int64_t user_id, const OptimizationRequest& r,
                                std::int64_t now) {
  db.prepare(
        "INSERT INTO resume_optimizations (user_id, service_type, work_experience, contact_mobile, "
        "contact_wechat, requirement, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
      .bind_all(user_id, r.service_type, r.work_experience, r.contact_mobile, r.contact_wechat, r.requirement, now)
      .run();
  // The answer is built from the inputs rather than read back. status is the constant pending,
  // since this insert sets no status column.
  return Json{{"id", db.last_insert_id()},
              {"service_type", r.service_type},
              {"status", "pending"},
              {"create_datetime", iso_datetime(now)}};
}

Json list_all_resume_optimizations(const Database::Lease& db) {
  // There is no user filter, so every user's requests are listed, contact details included.
  auto row = db.prepare(
      "SELECT id, user_id, service_type, work_experience, contact_mobile, contact_wechat, requirement, created_at "
      "FROM resume_optimizations ORDER BY created_at DESC, id DESC");
  Json list = Json::array();
  while (row.step()) {
    list.push_back(Json{{"id", row.integer(0)},
                        {"user_id", row.integer(1)},
                        {"service_type", row.text(2)},
                        {"work_experience", row.text(3)},
                        {"contact_mobile", row.text(4)},
                        {"contact_wechat", row.text(5)},
                        {"requirement", row.text(6)},
                        {"create_datetime", iso_datetime(row.integer(7))}});
  }
  return list;
}

}  // namespace lumora
