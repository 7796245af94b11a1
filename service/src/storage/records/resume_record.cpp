/*
 * Keeps each user's resume records: an uploaded file, the text read from it, and an editable
 * profile stored as JSON in parsed_data. An upload replaces every earlier record of the user,
 * carries over the newest profile, and hands back the replaced file names for the caller to
 * delete. Text from reading a file goes through set_resume_text, which matches owner, record and
 * stored file, so it cannot land on a newer upload. resumes_with_text finds records still holding
 * a placeholder so their reading can be taken up again.
 */
#include "storage/records/resume_record.hpp"

#include "http/envelope.hpp"
#include "storage/media_store.hpp"

namespace lumora {

namespace {
constexpr const char* kColumns =
    "SELECT id, name, stored_name, file_type, status, parsed_text, parsed_data, created_at, updated_at "
    "FROM resumes ";

Json resume_from_row(const Statement& row) {
  Json resume;
  resume["id"] = row.integer(0);
  resume["name"] = row.text(1);
  // Online-only resumes have a NULL stored_name and get an empty file_url.
  resume["file_url"] = row.is_null(2) ? std::string() : MediaStore::resume_url(row.text(2));
  resume["file_type"] = row.text(3);
  resume["status"] = row.text(4);
  resume["parsed_text"] = row.text(5);
  // The profile column is read with an empty object as the fallback.
  resume["parsed_data"] = stored_json(row.text(6), Json::object());
  resume["create_datetime"] = iso_datetime(row.integer(7));
  resume["update_datetime"] = iso_datetime(row.integer(8));
  return resume;
}
}  // namespace

std::optional<Json> find_resume(const Database::Lease& db, std::int64_t user_id, std::int64_t resume_id) {
  auto row = db.prepare(std::string(kColumns) + "WHERE id = ? AND user_id = ?");
  row.bind_all(resume_id, user_id);
  if (!row.step()) return std::nullopt;
  return resume_from_row(row);
}

std::optional<Json> latest_resume(const Database::Lease& db, std::int64_t user_id) {
  // Uses the same newest-first order as list_resumes, so this is the first entry of that list.
  auto row = db.prepare(std::string(kColumns) + "WHERE user_id = ? ORDER BY created_at DESC, id DESC LIMIT 1");
  row.bind_all(user_id);
  if (!row.step()) return std::nullopt;
  return resume_from_row(row);
}

Json list_resumes(const Database::Lease& db, std::int64_t user_id) {
  auto row = db.prepare(std::string(kColumns) + "WHERE user_id = ? ORDER BY created_at DESC, id DESC");
  row.bind_all(user_id);
  Json list = Json::array();
  while (row.step()) list.push_back(resume_from_row(row));
  return list;
}

StoredUpload store_uploaded_resume(const Database::Lease& db, std::int64_t user_id, const std::string& name,
                                   const std::string& file_type, const std::string& stored_name, std::int64_t now) {
  StoredUpload stored;
  Transaction tx(db);
  std::string profile = "{}";
  {
    // Walks every earlier record of the user, newest first. It collects each stored file name and
    // takes parsed_data only from the first row; with no earlier record the profile stays {}.
    auto old = db.prepare(
        "SELECT stored_name, parsed_data FROM resumes WHERE user_id = ? "
        "ORDER BY created_at DESC, id DESC");
    old.bind_all(user_id);
    bool first = true;
    while (old.step()) {
      if (!old.is_null(0)) stored.replaced_files.push_back(old.text(0));
      if (first) profile = old.text(1);
      first = false;
    }
  }
  // Removes all earlier records, keeping one resume per user; the stored files themselves are left
  // for the caller to remove.
  db.prepare("DELETE FROM resumes WHERE user_id = ?").bind_all(user_id).run();
  // The new record starts as uploaded with empty text until its file is read.
  db.prepare(
        "INSERT INTO resumes (user_id, name, file_type, stored_name, status, parsed_text, parsed_data, "
        "created_at, updated_at) VALUES (?, ?, ?, ?, ?, '', ?, ?, ?)")
      .bind_all(user_id, name, file_type, stored_name, kResumeUploaded, profile, now, now)
      .run();
  stored.resume_id = db.last_insert_id();
  tx.commit();
  return stored;
}

std::optional<Json> update_resume_profile(const Database::Lease& db, std::int64_t user_id, std::int64_t resume_id,
                                          const Json& profile, const std::optional<std::string>& text,
                                          std::int64_t now) {
  // With text, the resume becomes completed; without it, the status and text stay as they were.
  if (text) {
    db.prepare(
          "UPDATE resumes SET parsed_data = ?, parsed_text = ?, status = ?, updated_at = ? "
          "WHERE id = ? AND user_id = ?")
        .bind_all(dump_json(profile), *text, kResumeCompleted, now, resume_id, user_id)
        .run();
  } else {
    db.prepare("UPDATE resumes SET parsed_data = ?, updated_at = ? WHERE id = ? AND user_id = ?")
        .bind_all(dump_json(profile), now, resume_id, user_id)
        .run();
  }
  // 0 when the resume is missing or belongs to another user.
  if (db.changes() == 0) return std::nullopt;
  return find_resume(db, user_id, resume_id);
}

std::optional<Json> save_online_resume(const Database::Lease& db, std::int64_t user_id, const Json& profile,
                                       std::int64_t now) {
  Transaction tx(db);
  std::optional<std::int64_t> existing;
  {
    auto row = db.prepare("SELECT id FROM resumes WHERE user_id = ? ORDER BY created_at DESC, id DESC LIMIT 1");
    row.bind_all(user_id);
    if (row.step()) existing = row.integer(0);
  }
  std::int64_t id = 0;
  if (existing) {
    // No user_id filter is needed here, because existing came from this user's own newest row
    // within the same transaction.
    db.prepare("UPDATE resumes SET parsed_data = ?, updated_at = ? WHERE id = ?")
        .bind_all(dump_json(profile), now, *existing)
        .run();
    id = *existing;
  } else {
    // With no earlier resume, this creates an online-only record with a fixed name, no file type,
    // a NULL stored_name and an empty status.
    db.prepare(
          "INSERT INTO resumes (user_id, name, file_type, stored_name, status, parsed_text, parsed_data, "
          "created_at, updated_at) VALUES (?, '在线简历', '', NULL, '', '', ?, ?, ?)")
        .bind_all(user_id, dump_json(profile), now, now)
        .run();
    id = db.last_insert_id();
  }
  tx.commit();
  return find_resume(db, user_id, id);
}

void set_resume_text(const Database::Lease& db, const ResumeFileRef& ref, const std::string& text,
                     const std::string& status, std::int64_t now, const std::optional<std::string>& only_if_text) {
  std::string sql =
      "UPDATE resumes SET parsed_text = ?, status = ?, updated_at = ? WHERE id = ? AND user_id = ? AND stored_name = ?";
  // The placeholder condition is parameter 7, after the six bound below. A row that no longer
  // matches is left unchanged, and nothing reports it.
  if (only_if_text) sql += " AND parsed_text = ?";
  auto update = db.prepare(sql);
  update.bind_all(text, status, now, ref.resume_id, ref.user_id, ref.stored_name);
  if (only_if_text) update.bind(7, *only_if_text);
  update.run();
}

std::vector<PendingResumeText> resumes_with_text(const Database::Lease& db, const std::string& placeholder) {
  auto row = db.prepare(
      "SELECT user_id, id, stored_name, file_type FROM resumes WHERE parsed_text = ? AND stored_name IS NOT NULL "
      "ORDER BY id");
  row.bind_all(placeholder);
  std::vector<PendingResumeText> pending;
  while (row.step()) pending.push_back({{row.integer(0), row.integer(1), row.text(2)}, row.text(3)});
  return pending;
}

}  // namespace lumora
