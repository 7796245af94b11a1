#include "services/interview_review.hpp"

#include <iostream>
#include <optional>

#include "ai/engine_factory.hpp"
#include "ai/feature_source.hpp"
#include "services/ai_services.hpp"
#include "services/background_work.hpp"
#include "storage/records/interview_record.hpp"
#include "storage/records/job_record.hpp"

namespace lumora {

namespace {

struct ReviewInput {
  Json interview;
  Json job;
};

// The interview still waiting for its review and the job it was held for; nothing when it was
// deleted meanwhile.
std::optional<ReviewInput> review_input(AppContext& ctx, std::int64_t user_id, std::int64_t interview_id) {
  auto db = ctx.db->connection();
  auto found = find_interview(db, user_id, interview_id);
  if (!found || (*found)["status"] != kInterviewReviewing) return std::nullopt;
  ReviewInput input{*found, Json::object()};
  if (input.interview["job"].is_number_integer())
    if (auto job = find_job(db, user_id, input.interview["job"].get<std::int64_t>())) input.job = *job;
  if (input.job.empty())
    input.job = Json{{"title", input.interview["job_title"]}, {"company", input.interview["job_company"]}};
  return input;
}

void write_review(AppContext& ctx, const AiServices& services, std::int64_t user_id, std::int64_t interview_id) {
  auto input = review_input(ctx, user_id, interview_id);
  if (!input) return;
  const Json& transcript = input->interview["transcript"];
  const int duration = static_cast<int>(input->interview.value("duration_seconds", 0));
  auto review = services.engine->review_interview(input->job, transcript, duration);
  std::string fallback_note;
  if (!review && services.offline != services.engine) {
    // A provider failure must not leave the record "reviewing" for ever: review offline and say so.
    std::cerr << "面试 " << interview_id << " 复盘失败：" << review.error().message << std::endl;
    fallback_note = "AI 服务暂不可用（" + review.error().message + "），以下为离线评估结果。";
    review = services.offline->review_interview(input->job, transcript, duration);
  }
  if (!review) return;
  Json data = review->data;
  if (!fallback_note.empty()) data["review"]["summary"] = fallback_note + data["review"]["summary"].get<std::string>();
  // Spoken runs also get their delivery measured; a text run has no speaking to judge.
  if (input->interview.value("interview_type", "") != "text" && data["review"].is_object())
    if (auto delivery = ai::measure_delivery(transcript); !delivery.is_null())
      data["review"]["delivery"] = std::move(delivery);

  complete_interview_review(ctx.db->connection(), user_id, interview_id, data.value("score", 0.0), data["review"],
                            ai::feature_source::kInterviewReview, review->tokens, ctx.now());
}

}  // namespace

void on_interview_finished(AppContext& ctx, std::int64_t user_id, std::int64_t interview_id) {
  // Without the AI engines the interview stays "reviewing" (queued again at the next start).
  if (!ai_services(ctx)) return;
  queue_background_work(ctx, kInterviewReviewWork, interview_id, user_id, Json::object(), false);
}

void review_interview_now(AppContext& ctx, std::int64_t user_id, std::int64_t interview_id) {
  // The services are held for the whole review whatever the context does meanwhile.
  auto services = ai_services(ctx);
  if (services) write_review(ctx, *services, user_id, interview_id);
}

}  // namespace lumora
