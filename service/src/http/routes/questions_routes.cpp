// The question bank: questions by hand, generated questions, model answers and answer analysis.
#include "http/routes/route_helpers.hpp"
#include "http/routes/routes.hpp"
#include "storage/records/job_record.hpp"
#include "storage/records/question_record.hpp"
#include "storage/records/resume_record.hpp"

#include "ai/feature_source.hpp"
#include "services/ai_inputs.hpp"
#include "services/ai_services.hpp"
#include "services/question_generation.hpp"

namespace lumora {

namespace {

constexpr const char* kQuestionGone = "题目不存在";
constexpr const char* kJobGone = "岗位不存在";

std::expected<Json, ApiError> list(AppContext& ctx, const httplib::Request&, std::int64_t user) {
  return list_questions(ctx.db->connection(), user);
}

std::expected<Json, ApiError> create(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto job = f.nullable_id("job", "所属岗位");
  auto category = f.text("category", "题目类型", 20);
  // An empty category counts as absent: it is neither validated nor copied into the draft.
  if (category && !category->empty() && !is_question_category(*category)) f.add_error("category", "题目类型不正确");
  // Importance runs from 1 to 3; when absent, the draft gets 1.
  auto importance = f.integer("importance", "重要程度", 1, 3);
  auto content = f.required_text("content", "题目内容", "请填写面试题目", 5000);
  auto guide = f.text("answer_guide", "参考思路", 20000);
  if (!f.ok()) return std::unexpected(f.error());

  QuestionDraft draft;
  // An empty outer value and an explicit no-job both give a question without a job.
  draft.job_id = job ? *job : std::nullopt;
  if (category && !category->empty()) draft.category = *category;
  draft.importance = importance.value_or(1);
  draft.content = *content;
  draft.answer_guide = guide.value_or("");
  auto created = create_question(ctx.db->connection(), user, draft, ctx.now());
  // A failed creation is answered as a missing job, the only refusal named here.
  if (!created) return std::unexpected(ApiError::not_found(kJobGone));
  return *created;
}

std::expected<Json, ApiError> set_importance(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  auto db = ctx.db->connection();
  // The question must belong to the user before the body is parsed.
  if (!id || !find_question(db, user, *id)) return std::unexpected(ApiError::not_found(kQuestionGone));
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto importance = f.integer("importance", "重要程度", 1, 3);
  // f.integer does not require the member. This explicit error makes sure *importance is read
  // below only when a value was given.
  if (!f.has("importance")) f.add_error("importance", "请选择重要程度");
  if (!f.ok()) return std::unexpected(f.error());
  auto changed = set_question_importance(db, user, *id, *importance, ctx.now());
  if (!changed) return std::unexpected(ApiError::not_found(kQuestionGone));
  return *changed;
}

std::expected<Json, ApiError> toggle_favorite(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  // Toggling reads no body; each call flips the favourite state through toggle_question_favorite.
  auto changed = id ? toggle_question_favorite(ctx.db->connection(), user, *id, ctx.now()) : std::nullopt;
  if (!changed) return std::unexpected(ApiError::not_found(kQuestionGone));
  return *changed;
}

std::expected<Json, ApiError> practice(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  auto db = ctx.db->connection();
  if (!id || !find_question(db, user, *id)) return std::unexpected(ApiError::not_found(kQuestionGone));
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  // A practice answer may be up to 50000 characters, five times what analysis accepts.
  auto answer_text = f.required_text("answer", "回答", "请填写回答内容", 50000);
  if (!f.ok()) return std::unexpected(f.error());
  auto changed = record_question_practice(db, user, *id, *answer_text, ctx.now());
  if (!changed) return std::unexpected(ApiError::not_found(kQuestionGone));
  return *changed;
}

std::expected<Json, ApiError> generate(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto job_id = f.nullable_id("job", "岗位");
  // As in job matching, an empty outer value and an empty inner id both mean no job, and the added
  // error stops the handler before **job_id is read.
  if (!job_id || !*job_id) f.add_error("job", "请先选择目标岗位");
  auto category = f.text("category", "题目类型", 20);
  if (category && !category->empty() && !is_question_category(*category)) f.add_error("category", "题目类型不正确");
  // From 1 to 20 questions; when count is absent, 8 are asked for.
  auto count = f.integer("count", "题目数量", 1, 20);
  if (!f.ok()) return std::unexpected(f.error());

  QuestionsWanted wanted;
  wanted.job_id = **job_id;
  if (category && !category->empty()) wanted.category = *category;
  wanted.count = static_cast<int>(count.value_or(8));
  return generate_questions(ctx, user, wanted);
}

// The inputs both AI routes give the engine: the question, its job or an empty object, and the
// latest resume without its photo or JSON null.
struct QuestionContext {
  Json question;
  Json job;
  Json resume;
};

std::expected<QuestionContext, ApiError> question_context(AppContext& ctx, const httplib::Request& req,
                                                          std::int64_t user) {
  auto id = path_id(req);
  auto db = ctx.db->connection();
  auto question = id ? find_question(db, user, *id) : std::nullopt;
  if (!question) return std::unexpected(ApiError::not_found(kQuestionGone));
  QuestionContext c{*question, Json::object(), photo_free_resume(latest_resume(db, user)).value_or(Json())};
  // A job is attached only when the question's job is an integer and find_job finds it for this
  // user. Otherwise the empty object stays, and no error is raised.
  if ((*question)["job"].is_number_integer())
    if (auto job = find_job(db, user, (*question)["job"].get<std::int64_t>())) c.job = *job;
  return c;
}

std::expected<AnswerWork, ApiError> ai_answer(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto c = question_context(ctx, req, user);
  if (!c) return std::unexpected(c.error());
  // ctx is captured by reference and the context is moved in, because the work runs after this
  // handler returns.
  return [&ctx, user, c = std::move(*c)](const ai::TextPieces* pieces) {
    const auto engine = ai_services(ctx)->engine;
    // Model answers and answer analysis are both charged under kSmartAnswer.
    return charged_answer(ctx, user, ai::feature_source::kSmartAnswer,
                          pieces ? engine->answer_question_streamed(c.question, c.job, c.resume, *pieces)
                                 : engine->answer_question(c.question, c.job, c.resume));
  };
}

std::expected<Json, ApiError> analyze_answer(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto c = question_context(ctx, req, user);
  if (!c) return std::unexpected(c.error());
  // The question is looked up before the body is parsed, so a missing question wins over a bad
  // body.
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto text = f.required_text("answer", "回答", "请先填写你的回答", 10000);
  if (!f.ok()) return std::unexpected(f.error());
  return charged_answer(ctx, user, ai::feature_source::kSmartAnswer,
                        ai_services(ctx)->engine->analyze_answer(c->question, c->job, c->resume, *text));
}

}  // namespace

void register_questions_routes(httplib::Server& server, AppContext& ctx) {
  signed_in_route(server, ctx, Verb::get, "questions/", list);
  signed_in_route(server, ctx, Verb::post, "questions/", create);
  signed_in_route(server, ctx, Verb::patch, R"(questions/(\d+)/)", set_importance);
  signed_in_route(server, ctx, Verb::post, R"(questions/(\d+)/favorite/)", toggle_favorite);
  signed_in_route(server, ctx, Verb::post, R"(questions/(\d+)/practice/)", practice);
  // The three AI routes are registered only when engines are built in; the bank itself works
  // without them.
  if (!ai::engines_built_in()) return;
  signed_in_ai_route(server, ctx, Verb::post, "questions/generate/", generate);
  signed_in_ai_stream_route(server, ctx, Verb::post, R"(questions/(\d+)/ai-answer/)", ai_answer);
  signed_in_ai_route(server, ctx, Verb::post, R"(questions/(\d+)/analyze-answer/)", analyze_answer);
}

}  // namespace lumora
