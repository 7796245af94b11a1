// Smart fill, resume analysis and per-text rewriting of the online resume.
#include "routes/routes.hpp"

#if LUMORA_HAVE_AI
#include "ai/feature_source.hpp"
#include "ai_services.hpp"
#include "auth_guard.hpp"
#include "records/analysis_record.hpp"
#include "routes/route_helpers.hpp"
#include "usage_ledger.hpp"

namespace lumora {

namespace {

// A profile as JSON text may carry a photo as a data URL.
constexpr std::size_t kResumeTextBodyLimit = 12 * 1024 * 1024;
// A character limit on the text field; the limit above is on the body's bytes.
constexpr std::size_t kResumeTextMaxChars = 200000;

// Requires non-empty text and returns the engine's fill through charged_answer; nothing else is
// stored.
std::expected<Json, ApiError> smart_fill(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req, kResumeTextBodyLimit);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto text = f.required_text("text", "简历文字", "没有读取到简历文字", kResumeTextMaxChars);
  if (!f.ok()) return std::unexpected(f.error());

  return charged_answer(ctx, user, ai::feature_source::kResumeAnalysis, ai_services(ctx).engine->smartFill(*text));
}

// The report is also stored as the user's newest resume analysis (analyses/latest-resume/).
std::expected<Json, ApiError> analyze_text(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req, kResumeTextBodyLimit);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto text = f.required_text("text", "简历内容", "在线简历尚未识别出有效内容，请先完善后再分析", kResumeTextMaxChars);
  if (!f.ok()) return std::unexpected(f.error());

  // An engine failure returns before the transaction, so neither the analysis nor the usage is
  // stored.
  auto result = ai_services(ctx).engine->analyzeResume(*text);
  if (!result) return std::unexpected(ai_failure(result.error()));
  auto db = ctx.db->connection();
  Transaction tx(db);
  const Json& report = result->data;
  // The analysis has no job, an empty title and company, the report's score (0 when missing) and
  // the whole report as its result.
  insert_analysis(db, user, std::nullopt, kAnalysisResume, report.value("score", 0), "", "", report, ctx.now());
  record_ai_usage(db, user, ai::feature_source::kResumeAnalysis, result->tokens, ctx.now());
  tx.commit();
  // The returned value is the engine's report itself, not a record read back, so it carries no id.
  return report;
}

// Checks that the profile has a sections array, that each section is an object with string content
// (if any), and that at least one content is not blank. Then it bills the engine's rewrite under
// the resume optimize source.
std::expected<Json, ApiError> optimize_profile(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto profile = f.object("profile", "优化内容");
  if (!f.ok()) return std::unexpected(f.error());
  if (!profile || !profile->contains("sections") || !(*profile)["sections"].is_array())
    return std::unexpected(ApiError::field("profile", "缺少需要优化的内容"));
  bool any_text = false;
  for (const auto& s : (*profile)["sections"]) {
    // Content may be absent, but when present it must be a string; any other section shape rejects
    // the whole profile.
    if (!s.is_object() || (s.contains("content") && !s["content"].is_string()))
      return std::unexpected(ApiError::field("profile", "优化内容格式不正确"));
    // Sections without content count as blank. For example, [{"content":" "}] is rejected and [{},
    // {"content":"a"}] passes.
    any_text = any_text || (s.contains("content") && !is_blank(s["content"].get<std::string>()));
  }
  if (!any_text) return std::unexpected(ApiError::field("profile", "请先填写需要优化的内容"));

  return charged_answer(ctx, user, ai::feature_source::kResumeOptimize, ai_services(ctx).engine->optimizeProfile(*profile));
}

}  // namespace

void register_ai_resumes_routes(httplib::Server& server, AppContext& ctx) {
  server.Post(api_path("resumes/smart-fill/"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, smart_fill(ctx, req, user));
  }));
  server.Post(api_path("resumes/analyze-text/"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, analyze_text(ctx, req, user));
  }));
  server.Post(api_path("resumes/optimize-profile/"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, optimize_profile(ctx, req, user));
  }));
}

}  // namespace lumora
#endif
