// Job-match analysis between the current resume and one job.
#include "routes/routes.hpp"

#if LUMORA_HAVE_AI
#include "ai/feature_source.hpp"
#include "ai_services.hpp"
#include "auth_guard.hpp"
#include "records/analysis_record.hpp"
#include "records/job_record.hpp"
#include "records/resume_record.hpp"
#include "routes/route_helpers.hpp"
#include "usage_ledger.hpp"

namespace lumora {

namespace {

// Validates the body, loads the job and the newest resume, asks the engine for a match, then
// writes the analysis and the token usage in one transaction and returns the record as read back
// from storage.
std::expected<Json, ApiError> generate_match(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto job_id = f.nullable_id("job", "岗位");
  // Either failed test records a field error, so the double dereference of job_id below is reached
  // only when an id is present.
  if (!job_id || !*job_id) f.add_error("job", "请先选择目标岗位");
  if (!f.ok()) return std::unexpected(f.error());

  std::optional<Json> job, resume;
  {
    auto db = ctx.db->connection();
    job = find_job(db, user, **job_id);
    if (!job) return std::unexpected(ApiError::not_found("岗位不存在"));
    resume = latest_resume(db, user);
    if (!resume) return std::unexpected(ApiError::bad_request("请先上传或在线创建简历"));
  }
  // When the engine fails, its error goes through ai_failure and nothing is written.
  auto result = ai_services(ctx).engine->matchJob(*job, *resume);
  if (!result) return std::unexpected(ai_failure(result.error()));

  auto db = ctx.db->connection();
  Transaction tx(db);
  const auto& data = result->data;
  // A score of 0 and an empty result object stand in when the engine data lacks them; title and
  // company are copied from the job as it is now.
  const auto id = insert_analysis(db, user, **job_id, kAnalysisMatch, data.value("score", 0),
                                  (*job)["title"].get<std::string>(), (*job)["company"].get<std::string>(),
                                  data.value("result", Json::object()), ctx.now());
  record_ai_usage(db, user, ai::feature_source::kJobMatch, result->tokens, ctx.now());
  tx.commit();
  // Newest first with ties broken by id, so this is the record just written.
  auto stored = latest_analysis(db, user, kAnalysisMatch);
  // Both writes are already committed here, so this error reports only that the read-back did not
  // find the new record first.
  if (!stored || (*stored)["id"] != id) return std::unexpected(ApiError::internal("分析结果保存失败，请重试"));
  return *stored;
}

}  // namespace

void register_ai_analyses_routes(httplib::Server& server, AppContext& ctx) {
  server.Post(api_path("analyses/generate-match/"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, generate_match(ctx, req, user));
  }));
}

}  // namespace lumora
#endif
