/*
 * Reads and writes a user's jobs and keeps a per-user counter, users.jobs_version, that keys the
 * cached list answers. Every create, update or removal raises that counter inside the same
 * transaction as the change. On SQLite the committed value is then noted in the ListCache, so
 * later list reads can skip the version query. jobs_list_answer finds the current version and
 * returns the body cached under it, or builds the list, wraps it as a success body and stores it
 * under that version. Rows are matched by both id and user_id, so another user's job reads as
 * absent.
 */
#include "storage/records/job_record.hpp"

#include "http/envelope.hpp"

namespace lumora {

namespace {
constexpr std::string_view kJobsList = "jobs";

// The column order fixes the indexes job_from_row reads, so adding a column means shifting those
// indexes too. The trailing space lets callers append a WHERE clause directly.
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
  // The three list columns hold JSON text, read with an empty array as the fallback.
  job["responsibilities"] = stored_json(row.text(8), Json::array());
  job["requirements"] = stored_json(row.text(9), Json::array());
  job["skills"] = stored_json(row.text(10), Json::array());
  job["source"] = row.text(11);
  job["create_datetime"] = iso_datetime(row.integer(12));
  job["update_datetime"] = iso_datetime(row.integer(13));
  return job;
}

// An unset list keeps the fallback: create passes an empty array and update passes the job's
// current value. So {"a","b"} is stored as ["a","b"], while nullopt on update rewrites what was
// already there.
std::string list_text(const std::optional<std::vector<std::string>>& list, const Json& fallback) {
  return list ? dump_json(Json(*list)) : dump_json(fallback);
}

// Used by update_job: an unset member is rewritten with the value read from the current row, so
// only the set members actually change.
std::string text_or(const std::optional<std::string>& value, const Json& current, const char* key) {
  return value ? *value : current[key].get<std::string>();
}
}  // namespace

std::optional<Json> find_job(const Database::Lease& db, std::int64_t user_id, std::int64_t job_id) {
  auto row = db.prepare(std::string(kColumns) + "WHERE id = ? AND user_id = ?");
  row.bind_all(job_id, user_id);
  if (!row.step()) return std::nullopt;
  return job_from_row(row);
}

Json list_jobs(const Database::Lease& db, std::int64_t user_id) {
  // id breaks ties between jobs with equal created_at, keeping the order stable between reads.
  auto row = db.prepare(std::string(kColumns) + "WHERE user_id = ? ORDER BY created_at DESC, id DESC");
  row.bind_all(user_id);
  Json list = Json::array();
  while (row.step()) list.push_back(job_from_row(row));
  return list;
}

namespace {

// Raised in the same transaction as every change to the user's jobs (see ListCache); gives the
// new version.
std::int64_t bump_jobs_version(const Database::Lease& db, std::int64_t user_id) {
  auto row = db.prepare("UPDATE users SET jobs_version = jobs_version + 1 WHERE id = ? RETURNING jobs_version");
  row.bind_all(user_id);
  // Gives 0 when the users row is missing, since RETURNING then yields no row.
  const std::int64_t version = row.step() ? row.integer(0) : 0;
  row.run();
  return version;
}

// After the commit: this process's own write is the newest the SQLite file has.
void note_jobs_version(const Database::Lease& db, ListCache& lists, std::int64_t user_id, std::int64_t version) {
  if (db.dialect() == SqlDialect::sqlite) lists.note_version(kJobsList, user_id, version);
}

}  // namespace

ListCache::Text jobs_list_answer(const Database::Lease& db, ListCache& lists, std::int64_t user_id) {
  std::int64_t version = 0;
  // On SQLite a noted version replaces the query. Other dialects read users.jobs_version on every
  // call, because note_jobs_version notes nothing for them.
  const auto noted = db.dialect() == SqlDialect::sqlite ? lists.noted_version(kJobsList, user_id) : std::nullopt;
  if (noted) {
    version = *noted;
  } else {
    auto row = db.prepare("SELECT jobs_version FROM users WHERE id = ?");
    row.bind_all(user_id);
    if (row.step()) version = row.integer(0);
    // Noting the version just read lets the next SQLite read skip the query; a missing users row
    // notes 0.
    note_jobs_version(db, lists, user_id, version);
  }
  // The cache key is list, user and version. After a create moves the version from 6 to 7, the
  // entry under 6 no longer matches, so the first read builds the list anew and puts it under 7.
  if (auto cached = lists.get(kJobsList, user_id, version)) return cached;
  auto text = std::make_shared<const std::string>(ok_body_text(dump_json(list_jobs(db, user_id))));
  lists.put(kJobsList, user_id, version, text);
  return text;
}

std::optional<Json> create_job(const Database::Lease& db, ListCache& lists, std::int64_t user_id, const JobFields& job,
                               std::int64_t now) {
  std::int64_t id = 0, version = 0;
  {
    // The insert and the version raise commit together, so the version rises only along with the
    // stored job.
    Transaction tx(db, user_id);
    auto row = db.prepare(
        "INSERT INTO jobs (user_id, title, company, salary, experience, education, jd_text, ai_description, "
        "responsibilities, requirements, skills, source, created_at, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id");
    // Members left unset are stored as empty strings and empty lists.
    row.bind_all(user_id, job.title.value_or(""), job.company.value_or(""), job.salary.value_or(""),
                 job.experience.value_or(""), job.education.value_or(""), job.jd_text.value_or(""),
                 job.ai_description.value_or(""), list_text(job.responsibilities, Json::array()),
                 list_text(job.requirements, Json::array()), list_text(job.skills, Json::array()),
                 job.source.value_or(""), now, now);
    // Returns before the commit when RETURNING yields no row, so no version is raised.
    if (!row.step()) return std::nullopt;
    id = row.integer(0);
    row.run();
    version = bump_jobs_version(db, user_id);
    tx.commit();
  }
  // Noted only after the commit, so the noted version matches data already committed.
  note_jobs_version(db, lists, user_id, version);
  // Read back after the transaction to give the stored row in the same shape as find_job and
  // list_jobs.
  return find_job(db, user_id, id);
}

std::optional<Json> update_job(const Database::Lease& db, ListCache& lists, std::int64_t user_id, std::int64_t job_id,
                               const JobFields& job, std::int64_t now) {
  std::int64_t version = 0;
  {
    Transaction tx(db, user_id);
    // Reading the current row inside the transaction does two things: it checks ownership and it
    // supplies the values kept for unset members. A missing job returns before any write or
    // version raise.
    auto current = find_job(db, user_id, job_id);
    if (!current) return std::nullopt;
    const Json& c = *current;
    db.prepare(
          "UPDATE jobs SET title = ?, company = ?, salary = ?, experience = ?, education = ?, jd_text = ?, "
          "ai_description = ?, responsibilities = ?, requirements = ?, skills = ?, updated_at = ? "
          "WHERE id = ? AND user_id = ?")
        .bind_all(text_or(job.title, c, "title"), text_or(job.company, c, "company"), text_or(job.salary, c, "salary"),
                  text_or(job.experience, c, "experience"), text_or(job.education, c, "education"),
                  text_or(job.jd_text, c, "jd_text"), text_or(job.ai_description, c, "ai_description"),
                  list_text(job.responsibilities, c["responsibilities"]),
                  list_text(job.requirements, c["requirements"]), list_text(job.skills, c["skills"]), now, job_id,
                  user_id)
        .run();
    version = bump_jobs_version(db, user_id);
    tx.commit();
  }
  note_jobs_version(db, lists, user_id, version);
  return find_job(db, user_id, job_id);
}

bool remove_job(const Database::Lease& db, ListCache& lists, std::int64_t user_id, std::int64_t job_id) {
  Transaction tx(db, user_id);
  db.prepare("DELETE FROM jobs WHERE id = ? AND user_id = ?").bind_all(job_id, user_id).run();
  // changes() counts the rows this DELETE removed. 0 means the user has no such job, and then the
  // version does not rise and nothing is committed.
  if (db.changes() == 0) return false;
  const auto version = bump_jobs_version(db, user_id);
  tx.commit();
  note_jobs_version(db, lists, user_id, version);
  return true;
}

}  // namespace lumora
