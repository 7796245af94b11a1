/*
 * Checks that the job is the user's and that a resume exists, sends both to the engine, and stores
 * the result as a charged match analysis.
 */
#include "services/job_match.hpp"

#include <optional>

#include "ai/feature_source.hpp"
#include "services/ai_inputs.hpp"
#include "services/ai_services.hpp"
#include "storage/records/analysis_record.hpp"
#include "storage/records/job_record.hpp"
#include "storage/records/resume_record.hpp"

namespace lumora {

std::expected<Json, ApiError> analyze_job_match(AppContext& ctx, std::int64_t user, std::int64_t job_id) {
  auto db = ctx.db->connection();
  auto job = find_job(db, user, job_id);
  if (!job) return std::unexpected(ApiError::not_found("岗位不存在"));
  // The newest resume, with any photo removed, is what the engine sees.
  auto resume = photo_free_resume(latest_resume(db, user));
  if (!resume) return std::unexpected(ApiError::bad_request("请先上传或在线创建简历"));
  auto result = ai_services(ctx)->engine->matchJob(*job, *resume);
  // Nothing is stored when the engine fails.
  if (!result) return std::unexpected(ai_failure(result.error()));

  const auto& data = result->data;
  // The score defaults to 0 and the result to an empty object when the engine leaves them out; the
  // title and company are copied from the job at this moment.
  auto stored = store_charged_analysis(db, user, job_id, kAnalysisMatch, data.value("score", 0),
                                       (*job)["title"].get<std::string>(), (*job)["company"].get<std::string>(),
                                       data.value("result", Json::object()), ai::feature_source::kJobMatch,
                                       result->tokens, ctx.now());
  // A failed save gives 500 after the engine has already answered.
  if (!stored) return std::unexpected(ApiError::internal("分析结果保存失败，请重试"));
  return *stored;
}

}  // namespace lumora
