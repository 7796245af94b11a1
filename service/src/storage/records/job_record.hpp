#pragma once
#include <optional>
#include <string>
#include <vector>

#include "storage/database.hpp"
#include "storage/list_cache.hpp"
#include "storage/records/stored_json.hpp"

namespace lumora {

// The members of a job a form sets; each is optional so an update can change a subset.
struct JobFields {
  std::optional<std::string> title, company, salary, experience, education, jd_text, ai_description, source;
  std::optional<std::vector<std::string>> responsibilities, requirements, skills;
};

// A job of the user, or nothing when it does not exist or belongs to someone else.
std::optional<Json> find_job(const Database::Lease& db, std::int64_t user_id, std::int64_t job_id);
// The user's jobs, newest first.
Json list_jobs(const Database::Lease& db, std::int64_t user_id);
// The same list as the whole success body (ok_body_text), kept between reads: the client
// reloads it after every change.
ListCache::Text jobs_list_answer(const Database::Lease& db, ListCache& lists, std::int64_t user_id);

// Stores a new job (title and jd_text set) and gives it back; nothing if it vanished at once.
std::optional<Json> create_job(const Database::Lease& db, ListCache& lists, std::int64_t user_id,
                               const JobFields& fields, std::int64_t now);
// Changes the members that are set; nothing when the job is gone.
std::optional<Json> update_job(const Database::Lease& db, ListCache& lists, std::int64_t user_id, std::int64_t job_id,
                               const JobFields& fields, std::int64_t now);
// False when there was no such job.
bool remove_job(const Database::Lease& db, ListCache& lists, std::int64_t user_id, std::int64_t job_id);

}  // namespace lumora
