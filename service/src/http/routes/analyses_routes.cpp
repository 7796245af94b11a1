// Analyses: the list, the newest resume report, token usage and job-match analysis.
#include "http/routes/route_helpers.hpp"
#include "http/routes/routes.hpp"
#include "storage/records/analysis_record.hpp"
#include "storage/records/usage_record.hpp"

#if LUMORA_HAVE_AI
#include "ai/feature_source.hpp"
#include "services/ai_services.hpp"
#include "storage/records/job_record.hpp"
#include "storage/records/resume_record.hpp"
#endif

namespace lumora {

namespace {

std::expected<Json, ApiError> list(AppContext& ctx, const httplib::Request&, std::int64_t user) {
  return list_analyses(ctx.db->connection(), user);
}

// The report of the newest resume analysis ({} when there is none); its score is the record's.
std::expected<Json, ApiError> latest_resume_report(AppContext& ctx, const httplib::Request&, std::int64_t user) {
  auto latest = latest_analysis(ctx.db->connection(), user, kAnalysisResume);
  if (!latest) return Json::object();
  Json report = (*latest)["result"].is_object() ? (*latest)["result"] : Json::object();
  if (!report.contains("score") && !(*latest)["score"].is_null()) report["score"] = (*latest)["score"];
  report["id"] = (*latest)["id"];
  report["create_datetime"] = (*latest)["create_datetime"];
  return report;
}

std::expected<Json, ApiError> token_usage(AppContext& ctx, const httplib::Request&, std::int64_t user) {
  return usage_summary(ctx.db->connection(), user, ctx.now());
}

#if LUMORA_HAVE_AI
std::expected<Json, ApiError> generate_match(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto job_id = f.nullable_id("job", "岗位");
  if (!job_id || !*job_id) f.add_error("job", "请先选择目标岗位");
  if (!f.ok()) return std::unexpected(f.error());

  std::optional<Json> job, resume;
  {
    auto db = ctx.db->connection();
    job = find_job(db, user, **job_id);
    if (!job) return std::unexpected(ApiError::not_found("岗位不存在"));
    resume = photo_free_resume(latest_resume(db, user));
    if (!resume) return std::unexpected(ApiError::bad_request("请先上传或在线创建简历"));
  }
  auto result = ai_services(ctx).engine->matchJob(*job, *resume);
  if (!result) return std::unexpected(ai_failure(result.error()));

  const auto& data = result->data;
  auto stored = store_charged_analysis(ctx.db->connection(), user, **job_id, kAnalysisMatch, data.value("score", 0),
                                       (*job)["title"].get<std::string>(), (*job)["company"].get<std::string>(),
                                       data.value("result", Json::object()), ai::feature_source::kJobMatch,
                                       result->tokens, ctx.now());
  if (!stored) return std::unexpected(ApiError::internal("分析结果保存失败，请重试"));
  return *stored;
}
#endif

}  // namespace

void register_analyses_routes(httplib::Server& server, AppContext& ctx) {
  signed_in_route(server, ctx, Verb::get, "analyses/", list);
  signed_in_route(server, ctx, Verb::get, "analyses/latest-resume/", latest_resume_report);
  signed_in_route(server, ctx, Verb::get, "analyses/token-usage/", token_usage);
#if LUMORA_HAVE_AI
  signed_in_ai_route(server, ctx, Verb::post, "analyses/generate-match/", generate_match);
#endif
}

}  // namespace lumora
