/*
 * Lists, starts and removes a user's interviews, turning missing jobs or records into 404 errors.
 */
#include "services/interviews.hpp"

#include "storage/records/interview_record.hpp"

namespace lumora {

Json interviews_of(AppContext& ctx, std::int64_t user) { return list_interviews(ctx.db->connection(), user); }

std::expected<Json, ApiError> start_interview(AppContext& ctx, std::int64_t user, std::int64_t job_id,
                                              const std::string& interview_type) {
  // create_interview gives nothing when the job is not the user's, and that becomes 404.
  auto created = create_interview(ctx.db->connection(), user, job_id, interview_type, ctx.now());
  if (!created) return std::unexpected(ApiError::not_found("岗位不存在"));
  return *created;
}

std::expected<void, ApiError> remove_interview_of(AppContext& ctx, std::int64_t user, std::int64_t interview_id) {
  // A false result, whether the interview does not exist or is not the user's, becomes the same
  // 404.
  if (!remove_interview(ctx.db->connection(), user, interview_id))
    return std::unexpected(ApiError::not_found(kInterviewGone));
  return {};
}

}  // namespace lumora
