/*
 * Queues at start the reviews and picture readings that wait in the records but have no queue
 * item.
 */
#include "services/pending_work.hpp"

#include <iostream>

#include "services/ai_services.hpp"
#include "services/background_work.hpp"
#include "services/resume_text.hpp"
#include "storage/records/interview_record.hpp"
#include "storage/records/resume_record.hpp"

namespace lumora {

void requeue_pending_work(AppContext& ctx) {
  std::vector<InterviewRef> reviews;
  std::vector<PendingResumeText> pictures;
  {
    auto db = ctx.db->connection();
    reviews = interviews_awaiting_review(db);
    pictures = resumes_with_text(db, picture_text_placeholder());
  }
  // Work another instance holds, or that is queued already, stays as it is.
  if (ai_services(ctx))
    for (const auto& r : reviews)
      queue_background_work(ctx, kInterviewReviewWork, r.interview_id, r.user_id, Json::object(), false);
  for (const auto& p : pictures)
    queue_background_work(ctx, kResumeTextWork, p.ref.resume_id, p.ref.user_id,
                          Json{{"stored_name", p.ref.stored_name}, {"file_type", p.file_type}}, false);
  // Logs only when something was found.
  if (!reviews.empty() || !pictures.empty())
    std::cout << "继续未完成的后台任务：复盘 " << reviews.size() << " 个，图片简历 " << pictures.size() << " 份"
              << std::endl;
}

}  // namespace lumora
