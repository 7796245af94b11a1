#include "services/interview_review.hpp"

#if LUMORA_HAVE_AI
#include <iostream>

#include "ai/feature_source.hpp"
#include "ai/offline/interview_review.hpp"
#include "http/envelope.hpp"
#include "services/ai_services.hpp"
#include "storage/records/interview_record.hpp"
#include "storage/records/job_record.hpp"
#include "storage/records/usage_record.hpp"

namespace lumora {

void on_interview_finished(AppContext& ctx, std::int64_t user_id, std::int64_t interview_id) {
  auto& services = ai_services(ctx);
  // The services are shared with the task so they outlive it whatever the context does.
  ctx.background->post(BackgroundTasks::Lane::reviews, [&ctx, user_id, interview_id, engine = services.engine,
                                                        offline = services.offline] {
    Json interview, job = Json::object();
    {
      auto db = ctx.db->connection();
      auto found = find_interview(db, user_id, interview_id);
      if (!found || (*found)["status"] != kInterviewReviewing) return;  // deleted meanwhile
      interview = *found;
      if (interview["job"].is_number_integer())
        if (auto j = find_job(db, user_id, interview["job"].get<std::int64_t>())) job = *j;
      if (job.empty()) job = Json{{"title", interview["job_title"]}, {"company", interview["job_company"]}};
    }
    const int duration = static_cast<int>(interview.value("duration_seconds", 0));
    auto review = engine->reviewInterview(job, interview["transcript"], duration);
    std::string fallback_note;
    if (!review && offline != engine) {
      // A provider failure must not leave the record "reviewing" for ever: review offline and say so.
      std::cerr << "面试 " << interview_id << " 复盘失败：" << review.error().message << std::endl;
      fallback_note = "AI 服务暂不可用（" + review.error().message + "），以下为离线评估结果。";
      review = offline->reviewInterview(job, interview["transcript"], duration);
    }
    if (!review) return;
    Json data = review->data;
    if (!fallback_note.empty())
      data["review"]["summary"] = fallback_note + data["review"]["summary"].get<std::string>();
    // Spoken runs also get their delivery measured; a text run has no speaking to judge.
    if (interview.value("interview_type", "") != "text" && data["review"].is_object())
      if (auto delivery = ai::offline::measureDelivery(interview["transcript"]); !delivery.is_null())
        data["review"]["delivery"] = std::move(delivery);

    complete_interview_review(ctx.db->connection(), user_id, interview_id, data.value("score", 0.0), data["review"],
                              ai::feature_source::kInterviewReview, review->tokens, ctx.now());
  });
}

}  // namespace lumora

#else

namespace lumora {

// Without the AI engine the interview stays "reviewing".
void on_interview_finished(AppContext&, std::int64_t, std::int64_t) {}

}  // namespace lumora
#endif
