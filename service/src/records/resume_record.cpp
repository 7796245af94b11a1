/*
 * Reads a user's resume rows into Json objects for the API: one by id, the newest one, or all
 * newest first. Every query shares one column list and resume_from_row and filters on user_id. The
 * stored file name is never returned itself, only the URL MediaStore makes from it.
 */
#include "records/resume_record.hpp"

#include "media_store.hpp"

namespace lumora {

namespace {
constexpr const char* kColumns =
    "SELECT id, name, stored_name, file_type, status, parsed_text, parsed_data, created_at, updated_at "
    "FROM resumes ";

Json resume_from_row(const Statement& row) {
  Json resume;
  resume["id"] = row.integer(0);
  resume["name"] = row.text(1);
  // A resume without a stored file gets an empty file_url; otherwise MediaStore turns the stored
  // name into its URL.
  resume["file_url"] = row.is_null(2) ? std::string() : MediaStore::resume_url(row.text(2));
  resume["file_type"] = row.text(3);
  resume["status"] = row.text(4);
  resume["parsed_text"] = row.text(5);
  // parsed_data is stored as JSON text, with an empty object as the fallback given to stored_json.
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
  // Uses the same ordering as list_resumes with LIMIT 1, so this is the first entry that list
  // would give.
  auto row = db.prepare(std::string(kColumns) + "WHERE user_id = ? ORDER BY created_at DESC, id DESC LIMIT 1");
  row.bind_all(user_id);
  // A user with no resumes gives nullopt.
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

}  // namespace lumora
