/*
 * Handles the user's resume: listing, uploading a file, saving the edited online profile and
 * creating an online-only resume. Each user keeps one resume row: an upload deletes earlier rows
 * and inherits the newest row's parsed_data, while create-online writes into the newest row if one
 * exists. Uploaded bytes go to ctx.media before the database changes, and handlers reply with the
 * row as find_resume reads it back.
 */
#include <iostream>

#include "auth_guard.hpp"
#include "records/resume_record.hpp"
#include "resume_file_rules.hpp"
#include "resume_text.hpp"
#include "routes/route_helpers.hpp"
#include "routes/routes.hpp"

namespace lumora {

namespace {

// The online profile may carry a photo as a data URL, hence the larger limit.
constexpr std::size_t kProfileBodyLimit = 12 * 1024 * 1024;

// Text of a multipart field, or an empty string when the form lacks it.
std::string form_value(const httplib::Request& req, const char* key) {
  return req.has_file(key) ? req.get_file_value(key).content : std::string();
}

std::expected<Json, ApiError> upload_resume(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  if (!req.is_multipart_form_data() || !req.has_file("file")) {
    return std::unexpected(ApiError::field("file", "请选择要上传的简历文件"));
  }
  const auto file = req.get_file_value("file");
  // The file name comes from the form's name field, then the upload's own filename, then a fixed
  // "resume.pdf", each cleaned first.
  std::string name = clean_file_name(form_value(req, "name"));
  if (name.empty()) name = clean_file_name(file.filename);
  if (name.empty()) name = "resume.pdf";

  auto ext = check_resume_file(name, file.content);
  if (!ext) {
    // Oversized content answers 413 with codes::too_large; any other rejection is 400, and both
    // carry the checker's message on the file field.
    int status = file.content.size() > kResumeMaxBytes ? 413 : 400;
    return std::unexpected(ApiError{status, status == 413 ? codes::too_large : codes::bad_request, ext.error(),
                                    {{"file", ext.error()}}});
  }
  std::string file_type = clean_file_name(form_value(req, "file_type"));
  if (file_type.empty()) file_type = file_extension(name);
  std::string lower_type = file_type;
  std::transform(lower_type.begin(), lower_type.end(), lower_type.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  // Only the client's type is lowered: "PDF" becomes "pdf" and must then equal the extension
  // check_resume_file derived.
  if (lower_type != *ext) {
    return std::unexpected(ApiError::field("file_type", "文件类型与文件名不一致"));
  }

  // The file is stored before the transaction so the row can name it; if anything below throws,
  // the catch removes it again and rethrows.
  auto stored = ctx.media.store_resume(file.content, *ext);
  if (!stored) return std::unexpected(ApiError::internal(stored.error()));

  const auto now = ctx.now();
  std::int64_t resume_id = 0;
  std::vector<std::string> replaced_files;
  try {
    auto db = ctx.db->connection();
    Transaction tx(db);
    // One resume per user: the new file replaces the old record, but the online profile the
    // user edited is carried over rather than thrown away with the old file.
    std::string profile = "{}";
    {
      auto old = db.prepare("SELECT stored_name, parsed_data FROM resumes WHERE user_id = ? "
                            "ORDER BY created_at DESC, id DESC");
      old.bind_all(user);
      bool first = true;
      // Rows come newest first, so only the first row's profile is kept, while every non-null
      // stored file is collected; online-only rows have a NULL stored_name.
      while (old.step()) {
        if (!old.is_null(0)) replaced_files.push_back(old.text(0));
        if (first) profile = old.text(1);
        first = false;
      }
    }
    db.prepare("DELETE FROM resumes WHERE user_id = ?").bind_all(user).run();
    db.prepare(
          "INSERT INTO resumes (user_id, name, file_type, stored_name, status, parsed_text, parsed_data, "
          "created_at, updated_at) VALUES (?, ?, ?, ?, 'uploaded', '', ?, ?, ?)")
        .bind_all(user, name, file_type, *stored, profile, now, now)
        .run();
    resume_id = db.last_insert_id();
    tx.commit();
  } catch (...) {
    ctx.media.remove_resume(*stored);
    throw;
  }
  // Old files are removed only after the commit, so a failed transaction never loses the file of
  // the row that stays.
  for (const auto& old : replaced_files) ctx.media.remove_resume(old);

  // on_resume_stored gets the new row id, the stored file's path and the client's file type as
  // sent, not the lowered copy.
  on_resume_stored(ctx, resume_id, *ctx.media.resume_path(*stored), file_type);
  auto db = ctx.db->connection();
  auto record = find_resume(db, user, resume_id);
  // The row is read on a fresh connection; a missing row becomes an internal error asking the user
  // to retry.
  if (!record) return std::unexpected(ApiError::internal("简历保存失败，请重试"));
  return *record;
}

std::expected<Json, ApiError> update_profile(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  auto db = ctx.db->connection();
  if (!id || !find_resume(db, user, *id)) return std::unexpected(ApiError::not_found("简历不存在"));
  auto body = parse_json_object(req, kProfileBodyLimit);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto profile = f.object("parsed_data", "在线简历");
  if (!f.has("parsed_data")) f.add_error("parsed_data", "缺少在线简历内容");
  auto text = f.text("parsed_text", "简历文本", 500000);
  if (!f.ok()) return std::unexpected(f.error());
  // Sending parsed_text marks the resume completed and stores the text; without it only the
  // profile changes and the status stays as it was.
  if (text) {
    // Filled from the uploaded file: its text has now been read.
    db.prepare("UPDATE resumes SET parsed_data = ?, parsed_text = ?, status = 'completed', updated_at = ? "
               "WHERE id = ? AND user_id = ?")
        .bind_all(dump_json(*profile), *text, ctx.now(), *id, user)
        .run();
  } else {
    db.prepare("UPDATE resumes SET parsed_data = ?, updated_at = ? WHERE id = ? AND user_id = ?")
        .bind_all(dump_json(*profile), ctx.now(), *id, user)
        .run();
  }
  return *find_resume(db, user, *id);
}

std::expected<Json, ApiError> create_online(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req, kProfileBodyLimit);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto profile = f.object("parsed_data", "在线简历");
  if (!f.has("parsed_data")) f.add_error("parsed_data", "缺少在线简历内容");
  if (!f.ok()) return std::unexpected(f.error());
  const auto now = ctx.now();
  auto db = ctx.db->connection();
  Transaction tx(db);
  // Only one resume is kept: a second "create" writes into the existing one.
  std::optional<std::int64_t> existing;
  {
    auto row = db.prepare("SELECT id FROM resumes WHERE user_id = ? ORDER BY created_at DESC, id DESC LIMIT 1");
    row.bind_all(user);
    if (row.step()) existing = row.integer(0);
  }
  std::int64_t id = 0;
  // Updates the newest row by id alone, since it was just selected for this user.
  if (existing) {
    db.prepare("UPDATE resumes SET parsed_data = ?, updated_at = ? WHERE id = ?")
        .bind_all(dump_json(*profile), now, *existing)
        .run();
    id = *existing;
  } else {
    // A new online resume has a fixed name, no stored file and an empty status, which is what lets
    // an upload later skip it when collecting files.
    db.prepare("INSERT INTO resumes (user_id, name, file_type, stored_name, status, parsed_text, parsed_data, "
               "created_at, updated_at) VALUES (?, '在线简历', '', NULL, '', '', ?, ?, ?)")
        .bind_all(user, dump_json(*profile), now, now)
        .run();
    id = db.last_insert_id();
  }
  tx.commit();
  return *find_resume(db, user, id);
}

}  // namespace

void register_resumes_routes(httplib::Server& server, AppContext& ctx) {
  server.Get(api_path("resumes/"), signed_in(ctx, [&ctx](const httplib::Request&, httplib::Response& res, std::int64_t user) {
    auto db = ctx.db->connection();
    ok(res, list_resumes(db, user));
  }));
  server.Post(api_path("resumes/"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, upload_resume(ctx, req, user));
  }));
  server.Post(api_path(R"(resumes/(\d+)/update-profile/)"),
              signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
                answer(res, update_profile(ctx, req, user));
              }));
  server.Post(api_path("resumes/create-online/"),
              signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
                answer(res, create_online(ctx, req, user));
              }));
}

}  // namespace lumora
