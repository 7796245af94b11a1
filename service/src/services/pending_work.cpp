#include "services/pending_work.hpp"

#include <iostream>

#include "services/interview_review.hpp"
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
  for (const auto& r : reviews) on_interview_finished(ctx, r.user_id, r.interview_id);
  for (const auto& p : pictures) {
    if (auto file = ctx.media.resume_path(p.ref.stored_name)) read_text_later(ctx, p.ref, *file, p.file_type);
  }
  if (!reviews.empty() || !pictures.empty())
    std::cout << "继续未完成的后台任务：复盘 " << reviews.size() << " 个，图片简历 " << pictures.size() << " 份"
              << std::endl;
}

}  // namespace lumora
