/*
 * Asks the engine for new questions of one category on a user's job, passing the questions already
 * there. It then stores the answers as drafts together with the tokens they cost. The drafts are
 * reversed before storing so the bank shows them in the engine's order.
 */
#include "services/question_generation.hpp"

#include <algorithm>
#include <vector>

#include "ai/feature_source.hpp"
#include "services/ai_inputs.hpp"
#include "services/ai_services.hpp"
#include "storage/records/job_record.hpp"
#include "storage/records/question_record.hpp"
#include "storage/records/resume_record.hpp"

namespace lumora {

namespace {

constexpr const char* kJobGone = "岗位不存在";

// Each draft takes its job and category from the request, not from the engine. Importance defaults
// to 1 and the answer guide to empty.
std::vector<QuestionDraft> drafts_of(const Json& generated, const QuestionsWanted& wanted) {
  std::vector<QuestionDraft> drafts;
  for (const auto& q : generated) {
    QuestionDraft d;
    d.job_id = wanted.job_id;
    d.category = wanted.category;
    d.importance = q.value("importance", 1);
    d.content = q["content"].get<std::string>();
    d.answer_guide = q.value("answer_guide", std::string());
    // Marks these as engine-written, unlike questions the user adds.
    d.source = "ai";
    drafts.push_back(std::move(d));
  }
  // The list is newest first and a batch shares one time: stored last to first, it reads in the engine's order.
  std::reverse(drafts.begin(), drafts.end());
  return drafts;
}

}  // namespace

std::expected<Json, ApiError> generate_questions(AppContext& ctx, std::int64_t user, const QuestionsWanted& wanted) {
  auto db = ctx.db->connection();
  auto job = find_job(db, user, wanted.job_id);
  if (!job) return std::unexpected(ApiError::not_found(kJobGone));
  ai::QuestionRequest request;
  request.category = wanted.category;
  request.count = wanted.count;
  request.job = *job;
  request.resume = photo_free_resume(latest_resume(db, user)).value_or(Json());
  // The texts already in the bank go to the engine; an empty batch back means nothing new is left,
  // which is 409.
  request.existing = question_texts_of_job(db, user, wanted.job_id);
  auto result = ai_services(ctx)->engine->generateQuestions(request);
  if (!result) return std::unexpected(ai_failure(result.error()));
  const auto& generated = result->data["questions"];
  if (generated.empty())
    return std::unexpected(ApiError::conflict("这个岗位可生成的该类题目已全部加入题库，可以换一种题目类型或自己出题"));

  Json created = create_generated_questions(db, user, drafts_of(generated, wanted),
                                            ai::feature_source::kQuestionGenerate, result->tokens, ctx.now());
  // An empty result means nothing was stored, and it is reported as the job being gone.
  if (created.empty()) return std::unexpected(ApiError::not_found(kJobGone));
  return created;
}

}  // namespace lumora
