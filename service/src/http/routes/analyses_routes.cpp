// Analyses: the list, the newest resume report, token usage and job-match analysis.
#include "http/routes/route_helpers.hpp"
#include "http/routes/routes.hpp"
#include "storage/records/analysis_record.hpp"
#include "storage/records/usage_record.hpp"

#include "ai/engine_factory.hpp"
#include "services/job_match.hpp"

namespace lumora {

namespace {

// Answers whatever list_analyses returns for the signed-in user, unchanged.
std::expected<Json, ApiError> list(AppContext& ctx, const httplib::Request&, std::int64_t user) {
  return list_analyses(ctx.db->connection(), user);
}

// The report of the newest resume analysis ({} when there is none); its score is the record's.
std::expected<Json, ApiError> latest_resume_report(AppContext& ctx, const httplib::Request&, std::int64_t user) {
  auto latest = latest_analysis(ctx.db->connection(), user, kAnalysisResume);
  if (!latest) return Json::object();
  // A result that is not an object (null, text or an array) is replaced by an empty object, so the
  // id and create_datetime added below always have an object to go into.
  Json report = (*latest)["result"].is_object() ? (*latest)["result"] : Json::object();
  // A score inside the result wins, and the record's score is copied only when the result has none
  // and the record's is not null. For example, result {"score":80} with record score 75 keeps 80,
  // while result {} with 75 gets 75.
  if (!report.contains("score") && !(*latest)["score"].is_null()) report["score"] = (*latest)["score"];
  report["id"] = (*latest)["id"];
  report["create_datetime"] = (*latest)["create_datetime"];
  return report;
}

// ctx.now() is handed over as the moment the summary is taken at.
std::expected<Json, ApiError> token_usage(AppContext& ctx, const httplib::Request&, std::int64_t user) {
  return usage_summary(ctx.db->connection(), user, ctx.now());
}

std::expected<Json, ApiError> generate_match(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto job_id = f.nullable_id("job", "岗位");
  if (!job_id || !*job_id) f.add_error("job", "请先选择目标岗位");
  if (!f.ok()) return std::unexpected(f.error());
  return analyze_job_match(ctx, user, **job_id);
}

}  // namespace

void register_analyses_routes(httplib::Server& server, AppContext& ctx) {
  signed_in_route(server, ctx, Verb::get, "analyses/", list);
  signed_in_route(server, ctx, Verb::get, "analyses/latest-resume/", latest_resume_report);
  signed_in_route(server, ctx, Verb::get, "analyses/token-usage/", token_usage);
  // Without built-in engines, only the match route is left out; the three reading routes above are
  // still served.
  if (!ai::engines_built_in()) return;
  signed_in_ai_route(server, ctx, Verb::post, "analyses/generate-match/", generate_match);
}

}  // namespace lumora
