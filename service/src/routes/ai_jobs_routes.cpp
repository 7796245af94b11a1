// JD recognition and the smart answer chat about one job.
#include "routes/routes.hpp"

#if LUMORA_HAVE_AI
#include "ai/feature_source.hpp"
#include "ai_services.hpp"
#include "auth_guard.hpp"
#include "records/job_record.hpp"
#include "records/resume_record.hpp"
#include "routes/route_helpers.hpp"
#include "usage_ledger.hpp"

namespace lumora {

namespace {

// Only the last entries of the client's history are read; earlier ones are neither checked nor
// sent.
constexpr std::size_t kHistoryTurns = 20;  // earlier turns add cost, not much context

// Requires a non-empty JD of at most 20000 characters and bills the engine call under the JD
// organize source.
std::expected<Json, ApiError> recognize_jd(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto jd = f.required_text("jd_text", "岗位 JD", "请先粘贴岗位 JD", 20000);
  if (!f.ok()) return std::unexpected(f.error());

  return charged_answer(ctx, user, ai::feature_source::kJdOrganize, ai_services(ctx).engine->recognizeJd(*jd));
}

// The chat history as the engine takes it: {role, content} texts, the latest turns only.
std::optional<Json> read_history(BodyFields& f, const Json& body) {
  auto it = body.find("history");
  // An absent or null history is an empty list, not an error.
  if (it == body.end() || it->is_null()) return Json::array();
  if (!it->is_array()) {
    f.add_error("history", "对话记录格式不正确");
    return std::nullopt;
  }
  Json history = Json::array();
  // For example, 25 entries give skip = 5 and indices 5 to 24 are read; 12 entries give skip = 0.
  const std::size_t skip = it->size() > kHistoryTurns ? it->size() - kHistoryTurns : 0;
  for (std::size_t i = skip; i < it->size(); ++i) {
    const auto& m = (*it)[i];
    // One malformed entry inside the kept window rejects the whole request.
    if (!m.is_object() || !m.contains("content") || !m["content"].is_string()) {
      f.add_error("history", "对话记录格式不正确");
      return std::nullopt;
    }
    // Any role but "assistant", a missing one included, becomes "user"; other keys are dropped.
    const auto role = m.contains("role") && m["role"] == "assistant" ? "assistant" : "user";
    history.push_back(Json{{"role", role}, {"content", m["content"]}});
  }
  return history;
}

// The job is checked before the body, so a missing job gives not found even when the body is
// invalid. The resume is optional and becomes null JSON when absent.
std::expected<Json, ApiError> smart_answer(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  std::optional<Json> job, resume;
  {
    auto db = ctx.db->connection();
    if (id) job = find_job(db, user, *id);
    if (!job) return std::unexpected(ApiError::not_found("岗位不存在"));
    resume = latest_resume(db, user);
  }
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto question = f.required_text("question", "问题", "请输入问题", 4000);
  // read_history adds its errors to the same BodyFields, so errors for the question and the
  // history are reported together.
  auto history = read_history(f, *body);
  if (!f.ok()) return std::unexpected(f.error());

  return charged_answer(ctx, user, ai::feature_source::kSmartAnswer, ai_services(ctx).engine->smartAnswer(*job, resume.value_or(Json()), trim(*question), *history));
}

}  // namespace

void register_ai_jobs_routes(httplib::Server& server, AppContext& ctx) {
  server.Post(api_path("jobs/recognize-jd/"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, recognize_jd(ctx, req, user));
  }));
  server.Post(api_path(R"(jobs/(\d+)/smart-answer/)"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, smart_answer(ctx, req, user));
  }));
}

}  // namespace lumora
#endif
