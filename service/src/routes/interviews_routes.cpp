/*
 * Creates, lists, finishes and deletes a user's interview records. A new interview starts in
 * progress with the job's title and company copied onto it. Finishing moves it from in progress to
 * reviewing with a conditional update, so only one request makes that change and runs
 * on_interview_finished. The AI reply and transcribe routes accept only interviews still in
 * progress.
 */
#include "auth_guard.hpp"
#include "interview_review.hpp"
#include "records/interview_record.hpp"
#include "records/job_record.hpp"
#include "routes/route_helpers.hpp"
#include "routes/routes.hpp"

namespace lumora {

namespace {

bool is_interview_type(const std::string& t) { return t == "text" || t == "voice" || t == "video"; }

// The client's transcript: a list of {role, content} texts.
std::optional<Json> read_transcript(BodyFields& f, const Json& body) {
  auto it = body.find("transcript");
  // An absent or null transcript returns nullopt, which later keeps the stored transcript.
  if (it == body.end() || it->is_null()) return std::nullopt;
  // More than 2000 entries are rejected as malformed.
  if (!it->is_array() || it->size() > 2000) {
    f.add_error("transcript", "面试记录格式不正确");
    return std::nullopt;
  }
  Json clean = Json::array();
  for (const auto& entry : *it) {
    if (!entry.is_object() || !entry.contains("role") || !entry["role"].is_string() ||
        (entry.contains("content") && !entry["content"].is_string() && !entry["content"].is_null())) {
      f.add_error("transcript", "面试记录格式不正确");
      return std::nullopt;
    }
    clean.push_back(Json{{"role", entry["role"]},
                         {"content", entry.contains("content") && entry["content"].is_string() ? entry["content"] : Json("")}});
  }
  return clean;
}

std::expected<Json, ApiError> create_interview(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto job = f.nullable_id("job", "岗位");
  if (!job || !*job) f.add_error("job", "请先选择目标岗位");
  // The type is optional; an absent one is stored as "voice".
  auto type = f.text("interview_type", "面试形式", 10);
  if (type && !is_interview_type(*type)) f.add_error("interview_type", "面试形式不正确");
  if (!f.ok()) return std::unexpected(f.error());

  auto db = ctx.db->connection();
  auto job_record = find_job(db, user, **job);
  if (!job_record) return std::unexpected(ApiError::not_found("岗位不存在"));
  db.prepare("INSERT INTO interviews (user_id, job_id, interview_type, job_title, job_company, status, created_at) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)")
      .bind_all(user, **job, type.value_or("voice"), (*job_record)["title"].get<std::string>(),
                (*job_record)["company"].get<std::string>(), kInterviewInProgress, ctx.now())
      .run();
  // The new row is read back so the reply has every stored column.
  return *find_interview(db, user, db.last_insert_id());
}

// Validates the body first, so even an interview that is already finished gets errors for a bad
// body.
std::expected<Json, ApiError> finish_interview(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  auto db = ctx.db->connection();
  auto current = id ? find_interview(db, user, *id) : std::nullopt;
  if (!current) return std::unexpected(ApiError::not_found("面试记录不存在"));
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto transcript = read_transcript(f, *body);
  auto duration = f.integer("duration_seconds", "面试时长", 0, 24 * 3600);
  if (!f.ok()) return std::unexpected(f.error());
  // Finishing twice (the page and the window guard may both try) leaves the first result.
  if ((*current)["status"] != kInterviewInProgress) return *current;

  // An empty body (the window ends the run for the user) keeps what the service already holds.
  db.prepare("UPDATE interviews SET transcript = COALESCE(?, transcript), duration_seconds = COALESCE(?, duration_seconds), "
             "status = ?, finished_at = ? WHERE id = ? AND user_id = ? AND status = ?")
      .bind_all(transcript ? std::optional<std::string>(dump_json(*transcript)) : std::nullopt, duration,
                kInterviewReviewing, ctx.now(), *id, user, kInterviewInProgress)
      .run();
  // A null transcript or duration binds NULL, and COALESCE keeps the stored value. Because the
  // WHERE repeats the in-progress test, only one of two racing finishes changes a row and triggers
  // on_interview_finished.
  bool finished_now = db.changes() > 0;
  if (finished_now) on_interview_finished(ctx, user, *id);
  return *find_interview(db, user, *id);
}

}  // namespace

void register_interviews_routes(httplib::Server& server, AppContext& ctx) {
  server.Get(api_path("interviews/"), signed_in(ctx, [&ctx](const httplib::Request&, httplib::Response& res, std::int64_t user) {
    auto db = ctx.db->connection();
    ok(res, list_interviews(db, user));
  }));
  server.Post(api_path("interviews/"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, create_interview(ctx, req, user));
  }));
  server.Post(api_path(R"(interviews/(\d+)/finish/)"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, finish_interview(ctx, req, user));
  }));
  server.Delete(api_path(R"(interviews/(\d+)/)"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    auto id = path_id(req);
    auto db = ctx.db->connection();
    // The user filter makes another user's interview look not found; no id or no deleted row gives
    // the same error.
    if (id) db.prepare("DELETE FROM interviews WHERE id = ? AND user_id = ?").bind_all(*id, user).run();
    if (!id || db.changes() == 0) return fail(res, ApiError::not_found("面试记录不存在"));
    ok(res, nullptr);
  }));
}

}  // namespace lumora
