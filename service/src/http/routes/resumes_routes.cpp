// The resume: upload, the online profile, smart fill, analysis and rewriting.
#include "http/routes/route_helpers.hpp"
#include "http/routes/routes.hpp"
#include "services/resume_file_rules.hpp"
#include "services/resume_upload.hpp"
#include "storage/records/resume_record.hpp"

#include "ai/feature_source.hpp"
#include "services/ai_inputs.hpp"
#include "services/ai_services.hpp"
#include "storage/records/analysis_record.hpp"
#include "storage/records/usage_record.hpp"

namespace lumora {

namespace {

// The online profile may carry a photo as a data URL, hence the larger limit.
constexpr std::size_t kProfileBodyLimit = 12 * 1024 * 1024;
// The same not-found words answer a missing or unreadable id and a failed save, whether in
// update_profile or create_online.
constexpr const char* kResumeGone = "简历不存在";

// Passes the records' answer through unchanged, so an error from list_resumes reaches the client
// as it is.
std::expected<Json, ApiError> list(AppContext& ctx, const httplib::Request&, std::int64_t user) {
  return list_resumes(ctx.db->connection(), user);
}

// Reads a multipart part by name as text; an absent part yields an empty string, which the callers
// treat as not given.
std::string form_value(const httplib::Request& req, const char* key) {
  return req.has_file(key) ? req.get_file_value(key).content : std::string();
}

// The stored name is tried in three steps: the "name" field, then the uploaded file's own name,
// then "resume.pdf". Each is passed through clean_file_name, so one that cleans to empty falls to
// the next; with no name field and a file sent as cv.docx, the cleaned form of "cv.docx" is used.
std::expected<Json, ApiError> upload_resume(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  if (!req.is_multipart_form_data() || !req.has_file("file")) {
    return std::unexpected(ApiError::field("file", "请选择要上传的简历文件"));
  }
  auto file = req.get_file_value("file");
  ResumeUpload upload;
  upload.name = clean_file_name(form_value(req, "name"));
  if (upload.name.empty()) upload.name = clean_file_name(file.filename);
  if (upload.name.empty()) upload.name = "resume.pdf";
  // An absent file_type field stays an empty string and is handed on as such.
  upload.file_type = clean_file_name(form_value(req, "file_type"));
  // Moving the content hands the upload's bytes, up to the payload limit, to the record without a
  // second copy.
  upload.content = std::move(file.content);
  return store_resume_upload(ctx, user, upload);
}

// Ownership is checked before the JSON is parsed, so an id that is not digits, is missing or
// belongs to another user gets 404 without parsing up to 12 MB of body.
std::expected<Json, ApiError> update_profile(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  auto db = ctx.db->connection();
  if (!id || !find_resume(db, user, *id)) return std::unexpected(ApiError::not_found(kResumeGone));
  auto body = parse_json_object(req, kProfileBodyLimit);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto profile = f.object("parsed_data", "在线简历");
  // A parsed_data that is present but not an object is reported by f.object; one that is absent
  // gets this message, so each case has its own words.
  if (!f.has("parsed_data")) f.add_error("parsed_data", "缺少在线简历内容");
  // The resume text may run to 500000 characters here, more than the 200000 the AI routes accept.
  auto text = f.text("parsed_text", "简历文本", 500000);
  // Every field problem BodyFields collected goes back in one error.
  if (!f.ok()) return std::unexpected(f.error());
  // With the text read from the uploaded file, the resume is complete.
  auto updated = update_resume_profile(db, user, *id, *profile, text, ctx.now());
  // The resume can disappear between the lookup above and this update, so an empty result is
  // answered as not found as well.
  if (!updated) return std::unexpected(ApiError::not_found(kResumeGone));
  return *updated;
}

// Runs the same parsed_data checks as update_profile but takes no id; where the profile is saved
// is decided by save_online_resume.
std::expected<Json, ApiError> create_online(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req, kProfileBodyLimit);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto profile = f.object("parsed_data", "在线简历");
  if (!f.has("parsed_data")) f.add_error("parsed_data", "缺少在线简历内容");
  if (!f.ok()) return std::unexpected(f.error());
  // Only one resume is kept: a second "create" writes into the existing one.
  auto saved = save_online_resume(ctx.db->connection(), user, *profile, ctx.now());
  if (!saved) return std::unexpected(ApiError::not_found(kResumeGone));
  return *saved;
}

// A profile as JSON text may carry a photo as a data URL.
constexpr std::size_t kResumeTextBodyLimit = 12 * 1024 * 1024;
// A cap on the resume text in characters, checked separately from the byte limit on the whole
// body.
constexpr std::size_t kResumeTextMaxChars = 200000;

std::expected<Json, ApiError> smart_fill(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req, kResumeTextBodyLimit);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto text = f.required_text("text", "简历文字", "没有读取到简历文字", kResumeTextMaxChars);
  if (!f.ok()) return std::unexpected(f.error());

  // The engine call runs first; charged_answer gets its result together with the user and the
  // smart-fill feature source.
  return charged_answer(ctx, user, ai::feature_source::kSmartFill,
                        ai_services(ctx)->engine->smartFill(photo_free_text(*text)));
}

// The report is also stored as the user's newest resume analysis (analyses/latest-resume/).
std::expected<Json, ApiError> analyze_text(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req, kResumeTextBodyLimit);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto text = f.required_text("text", "简历内容", "在线简历尚未识别出有效内容，请先完善后再分析", kResumeTextMaxChars);
  if (!f.ok()) return std::unexpected(f.error());

  // This route does not go through charged_answer, so that the report can also be stored as an
  // analysis; an engine failure is mapped by ai_failure and nothing is stored.
  auto result = ai_services(ctx)->engine->analyzeResume(photo_free_text(*text));
  if (!result) return std::unexpected(ai_failure(result.error()));
  const Json& report = result->data;
  // A report without "score" is stored with score 0; the engine's token count is recorded under
  // the resume-analysis feature source.
  store_charged_analysis(ctx.db->connection(), user, std::nullopt, kAnalysisResume, report.value("score", 0), "", "",
                         report, ai::feature_source::kResumeAnalysis, result->tokens, ctx.now());
  return report;
}

std::expected<Json, ApiError> optimize_profile(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  // Uses parse_json_object's default limit, not the 12 MB allowed for bodies that may carry a
  // photo.
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto profile = f.object("profile", "优化内容");
  if (!f.ok()) return std::unexpected(f.error());
  // The profile must be an object with a "sections" array; anything else is refused before the
  // section loop.
  if (!profile || !profile->contains("sections") || !(*profile)["sections"].is_array())
    return std::unexpected(ApiError::field("profile", "缺少需要优化的内容"));
  bool any_text = false;
  // Each section must be an object whose "content", if present, is a string, and at least one
  // content must be non-blank. For example, [{"content":3}] gets the format error, and
  // [{"title":"x"}] gets the "please fill in" error.
  for (const auto& s : (*profile)["sections"]) {
    if (!s.is_object() || (s.contains("content") && !s["content"].is_string()))
      return std::unexpected(ApiError::field("profile", "优化内容格式不正确"));
    // get<std::string> is reached only after this section's content passed the is_string check
    // above, so it cannot throw.
    any_text = any_text || (s.contains("content") && !is_blank(s["content"].get<std::string>()));
  }
  if (!any_text) return std::unexpected(ApiError::field("profile", "请先填写需要优化的内容"));

  return charged_answer(ctx, user, ai::feature_source::kResumeOptimize,
                        ai_services(ctx)->engine->optimizeProfile(*profile));
}

}  // namespace

// The four plain routes are always registered. The three AI routes are registered only when
// engines are built in; otherwise their paths match no route. Group 1 of the update-profile
// pattern is the id that path_id reads.
void register_resumes_routes(httplib::Server& server, AppContext& ctx) {
  signed_in_route(server, ctx, Verb::get, "resumes/", list);
  signed_in_route(server, ctx, Verb::post, "resumes/", upload_resume);
  signed_in_route(server, ctx, Verb::post, R"(resumes/(\d+)/update-profile/)", update_profile);
  signed_in_route(server, ctx, Verb::post, "resumes/create-online/", create_online);
  if (!ai::engines_built_in()) return;
  signed_in_ai_route(server, ctx, Verb::post, "resumes/smart-fill/", smart_fill);
  signed_in_ai_route(server, ctx, Verb::post, "resumes/analyze-text/", analyze_text);
  signed_in_ai_route(server, ctx, Verb::post, "resumes/optimize-profile/", optimize_profile);
}

}  // namespace lumora
