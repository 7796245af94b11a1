/*
 * Serves three read-only views for the signed-in user: the list of analyses, the newest resume
 * analysis reshaped as its report, and a token-usage summary as of the current time. Each handler
 * opens its own connection.
 */
#include "auth_guard.hpp"
#include "records/analysis_record.hpp"
#include "routes/route_helpers.hpp"
#include "routes/routes.hpp"
#include "usage_ledger.hpp"

namespace lumora {

void register_analyses_routes(httplib::Server& server, AppContext& ctx) {
  server.Get(api_path("analyses/"), signed_in(ctx, [&ctx](const httplib::Request&, httplib::Response& res, std::int64_t user) {
    auto db = ctx.db->connection();
    ok(res, list_analyses(db, user));
  }));

  // The report of the newest resume analysis ({} when there is none); its score is the record's.
  server.Get(api_path("analyses/latest-resume/"), signed_in(ctx, [&ctx](const httplib::Request&, httplib::Response& res, std::int64_t user) {
    auto db = ctx.db->connection();
    auto latest = latest_analysis(db, user, kAnalysisResume);
    if (!latest) return ok(res, Json::object());
    // A non-object result becomes {}. The record's score is added only when the report has none of
    // its own, while id and create_datetime always overwrite the report's values.
    Json report = (*latest)["result"].is_object() ? (*latest)["result"] : Json::object();
    if (!report.contains("score") && !(*latest)["score"].is_null()) report["score"] = (*latest)["score"];
    report["id"] = (*latest)["id"];
    report["create_datetime"] = (*latest)["create_datetime"];
    ok(res, report);
  }));

  server.Get(api_path("analyses/token-usage/"), signed_in(ctx, [&ctx](const httplib::Request&, httplib::Response& res, std::int64_t user) {
    auto db = ctx.db->connection();
    ok(res, usage_summary(db, user, ctx.now()));
  }));
}

}  // namespace lumora
