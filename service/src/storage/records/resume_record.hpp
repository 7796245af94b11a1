#pragma once
#include <optional>
#include <string>
#include <vector>

#include "storage/database.hpp"
#include "storage/records/stored_json.hpp"

namespace lumora {

// Resume status values: a stored file whose text is not (yet) usable, and a resume with text.
inline constexpr const char* kResumeUploaded = "uploaded";
inline constexpr const char* kResumeCompleted = "completed";

std::optional<Json> find_resume(const Database::Lease& db, std::int64_t user_id, std::int64_t resume_id);
// The user's current resume (the newest), if any.
std::optional<Json> latest_resume(const Database::Lease& db, std::int64_t user_id);
// Newest first; only the latest is normally kept.
Json list_resumes(const Database::Lease& db, std::int64_t user_id);

struct StoredUpload {
  std::int64_t resume_id = 0;
  std::vector<std::string> replaced_files;  // stored names of the files the new one replaced
};
// One resume per user: the uploaded file replaces the old record, carrying over the online
// profile the user edited. The caller removes the replaced files once this returned.
StoredUpload store_uploaded_resume(const Database::Lease& db, std::int64_t user_id, const std::string& name,
                                   const std::string& file_type, const std::string& stored_name, std::int64_t now);
// Sets the online profile (and, when given, the text read from the file, which completes the
// resume); nothing when the resume is gone.
std::optional<Json> update_resume_profile(const Database::Lease& db, std::int64_t user_id, std::int64_t resume_id,
                                          const Json& profile, const std::optional<std::string>& text,
                                          std::int64_t now);
// Writes the online profile into the user's resume, creating an online-only one when none exists.
std::optional<Json> save_online_resume(const Database::Lease& db, std::int64_t user_id, const Json& profile,
                                       std::int64_t now);

// The resume a file's text belongs to: the owner, the record and the exact stored file.
struct ResumeFileRef {
  std::int64_t user_id = 0;
  std::int64_t resume_id = 0;
  std::string stored_name;
};

// Text read from the stored file; written only while the record still holds that very file of
// that user (a newer upload or another account never receives it). With `only_if_text` set the
// write also needs the resume to hold exactly that text (a placeholder), so it never overwrites
// the user's.
void set_resume_text(const Database::Lease& db, const ResumeFileRef& ref, const std::string& text,
                     const std::string& status, std::int64_t now,
                     const std::optional<std::string>& only_if_text = std::nullopt);

struct PendingResumeText {
  ResumeFileRef ref;
  std::string file_type;
};
// Resumes whose text is still the given placeholder (their reading was cut short).
std::vector<PendingResumeText> resumes_with_text(const Database::Lease& db, const std::string& placeholder);

}  // namespace lumora
