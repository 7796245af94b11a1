// Question generation, model answers and answer analysis of the question bank.
#include "routes/routes.hpp"

#if LUMORA_HAVE_AI
#include "ai/feature_source.hpp"
#include "ai_services.hpp"
#include "auth_guard.hpp"
#include "records/job_record.hpp"
#include "records/question_record.hpp"
#include "records/resume_record.hpp"
#include "routes/route_helpers.hpp"
#include "usage_ledger.hpp"

namespace lumora {

namespace {

// Validates job, category and count, then gathers the job, the resume and the texts already in the
// bank. It asks the engine for drafts and inserts them together with the usage in one transaction.
// The new questions are returned as read back.
std::expected<Json, ApiError> generate(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto job_id = f.nullable_id("job", "岗位");
  if (!job_id || !*job_id) f.add_error("job", "请先选择目标岗位");
  auto category = f.text("category", "题目类型", 20);
  // An empty category is allowed and becomes "predicted" below.
  if (category && !category->empty() && !is_question_category(*category)) f.add_error("category", "题目类型不正确");
  // Count ranges from 1 to 20 and defaults to 8.
  auto count = f.integer("count", "题目数量", 1, 20);
  if (!f.ok()) return std::unexpected(f.error());

  ai::QuestionRequest request;
  request.category = category && !category->empty() ? *category : "predicted";
  request.count = static_cast<int>(count.value_or(8));
  {
    auto db = ctx.db->connection();
    auto job = find_job(db, user, **job_id);
    if (!job) return std::unexpected(ApiError::not_found("岗位不存在"));
    request.job = *job;
    request.resume = latest_resume(db, user).value_or(Json());
    // Every stored question for this job, of any category, is sent as existing, so the engine can
    // leave those out.
    auto rows = db.prepare("SELECT content FROM questions WHERE user_id = ? AND job_id = ?");
    rows.bind_all(user, **job_id);
    while (rows.step()) request.existing.push_back(rows.text(0));
  }
  auto result = ai_services(ctx).engine->generateQuestions(request);
  if (!result) return std::unexpected(ai_failure(result.error()));
  const auto& drafts = result->data["questions"];
  // An empty draft list gets a conflict before anything is written.
  if (drafts.empty())
    return std::unexpected(ApiError::conflict("这个岗位可生成的该类题目已全部加入题库，可以换一种题目类型或自己出题"));

  auto db = ctx.db->connection();
  Transaction tx(db);
  const auto now = ctx.now();
  std::vector<std::int64_t> ids;
  // Each draft is stored with source 'ai' and the request's category. Importance defaults to 1 and
  // the answer guide to an empty string.
  for (const auto& q : drafts) {
    db.prepare("INSERT INTO questions (user_id, job_id, category, importance, content, answer_guide, source, "
               "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, 'ai', ?, ?)")
        .bind_all(user, **job_id, request.category, q.value("importance", 1), q["content"].get<std::string>(),
                  q.value("answer_guide", std::string()), now, now)
        .run();
    ids.push_back(db.last_insert_id());
  }
  // The usage row is in the same transaction, so the drafts and their usage commit or roll back
  // together.
  record_ai_usage(db, user, ai::feature_source::kQuestionGenerate, result->tokens, now);
  tx.commit();
  Json created = Json::array();
  // Questions are read back after the commit in insertion order; an id that is not found is
  // skipped.
  for (auto id : ids)
    if (auto q = find_question(db, user, id)) created.push_back(*q);
  return created;
}

// The question, its job (an empty object when there is none) and the newest resume (null when
// there is none).
struct QuestionContext {
  Json question;
  Json job;
  Json resume;
};

// The job is looked up only when the question's job is an integer; a deleted job leaves the empty
// object.
std::expected<QuestionContext, ApiError> question_context(AppContext& ctx, const httplib::Request& req,
                                                          std::int64_t user) {
  auto id = path_id(req);
  auto db = ctx.db->connection();
  auto question = id ? find_question(db, user, *id) : std::nullopt;
  if (!question) return std::unexpected(ApiError::not_found("题目不存在"));
  QuestionContext c{*question, Json::object(), latest_resume(db, user).value_or(Json())};
  if ((*question)["job"].is_number_integer())
    if (auto job = find_job(db, user, (*question)["job"].get<std::int64_t>())) c.job = *job;
  return c;
}

std::expected<Json, ApiError> ai_answer(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto c = question_context(ctx, req, user);
  if (!c) return std::unexpected(c.error());
  // Billed under the smart answer source, as is analyze_answer.
  return charged_answer(ctx, user, ai::feature_source::kSmartAnswer, ai_services(ctx).engine->answerQuestion(c->question, c->job, c->resume));
}

std::expected<Json, ApiError> analyze_answer(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto c = question_context(ctx, req, user);
  if (!c) return std::unexpected(c.error());
  // The question is checked before the body, so a missing question gives not found first.
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto text = f.required_text("answer", "回答", "请先填写你的回答", 10000);
  if (!f.ok()) return std::unexpected(f.error());
  return charged_answer(ctx, user, ai::feature_source::kSmartAnswer, ai_services(ctx).engine->analyzeAnswer(c->question, c->job, *text));
}

}  // namespace

void register_ai_questions_routes(httplib::Server& server, AppContext& ctx) {
  server.Post(api_path("questions/generate/"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, generate(ctx, req, user));
  }));
  server.Post(api_path(R"(questions/(\d+)/ai-answer/)"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, ai_answer(ctx, req, user));
  }));
  server.Post(api_path(R"(questions/(\d+)/analyze-answer/)"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, analyze_answer(ctx, req, user));
  }));
}

}  // namespace lumora
#endif
