/*
 * Serves a user's interview questions: listing, manual creation, changing importance, toggling
 * favorite and saving a practice answer. Creation validates the JSON body through BodyFields,
 * checks that any referenced job belongs to the user, inserts with source 'manual', then re-reads
 * the row with find_question so every route replies in the same record shape. The id routes first
 * make sure the question is the user's, answering 404 otherwise, before reading the body.
 */
#include "auth_guard.hpp"
#include "records/job_record.hpp"
#include "records/question_record.hpp"
#include "routes/route_helpers.hpp"
#include "routes/routes.hpp"

namespace lumora {

namespace {

std::expected<Json, ApiError> create_question(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto job = f.nullable_id("job", "所属岗位");
  auto category = f.text("category", "题目类型", 20);
  // An empty category passes here and is stored as "predicted" below; only a non-empty unknown
  // value is an error.
  if (category && !category->empty() && !is_question_category(*category)) f.add_error("category", "题目类型不正确");
  auto importance = f.integer("importance", "重要程度", 1, 3);
  auto content = f.required_text("content", "题目内容", "请填写面试题目", 5000);
  auto guide = f.text("answer_guide", "参考思路", 20000);
  if (!f.ok()) return std::unexpected(f.error());

  auto db = ctx.db->connection();
  // Flattens the nullable field: whether the outer or the inner optional is empty, the question
  // gets no job (a NULL job_id).
  std::optional<std::int64_t> job_id = job ? *job : std::nullopt;
  // find_job is scoped to the user, so another user's job id reads as not found.
  if (job_id && !find_job(db, user, *job_id)) return std::unexpected(ApiError::not_found("岗位不存在"));
  const auto now = ctx.now();
  // A missing importance defaults to 1 and a missing guide to an empty string.
  db.prepare("INSERT INTO questions (user_id, job_id, category, importance, content, answer_guide, source, "
             "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, 'manual', ?, ?)")
      .bind_all(user, job_id, category && !category->empty() ? *category : std::string("predicted"),
                importance.value_or(1), *content, guide.value_or(""), now, now)
      .run();
  return *find_question(db, user, db.last_insert_id());
}

}  // namespace

void register_questions_routes(httplib::Server& server, AppContext& ctx) {
  server.Get(api_path("questions/"), signed_in(ctx, [&ctx](const httplib::Request&, httplib::Response& res, std::int64_t user) {
    auto db = ctx.db->connection();
    ok(res, list_questions(db, user));
  }));

  server.Post(api_path("questions/"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, create_question(ctx, req, user));
  }));

  server.Patch(api_path(R"(questions/(\d+)/)"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    auto id = path_id(req);
    auto db = ctx.db->connection();
    if (!id || !find_question(db, user, *id)) return fail(res, ApiError::not_found("题目不存在"));
    auto body = parse_json_object(req);
    if (!body) return fail(res, body.error());
    BodyFields f(*body);
    auto importance = f.integer("importance", "重要程度", 1, 3);
    // Unlike creation, importance must be present here, so an absent field is reported as an
    // error.
    if (!f.has("importance")) f.add_error("importance", "请选择重要程度");
    if (!f.ok()) return fail(res, f.error());
    db.prepare("UPDATE questions SET importance = ?, updated_at = ? WHERE id = ? AND user_id = ?")
        .bind_all(*importance, ctx.now(), *id, user)
        .run();
    ok(res, *find_question(db, user, *id));
  }));

  server.Post(api_path(R"(questions/(\d+)/favorite/)"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    auto id = path_id(req);
    auto db = ctx.db->connection();
    if (id) {
      // 1 - is_favorite flips 0 to 1 and 1 to 0 in one statement; zero changed rows means no such
      // question for this user.
      db.prepare("UPDATE questions SET is_favorite = 1 - is_favorite, updated_at = ? WHERE id = ? AND user_id = ?")
          .bind_all(ctx.now(), *id, user)
          .run();
    }
    if (!id || db.changes() == 0) return fail(res, ApiError::not_found("题目不存在"));
    ok(res, *find_question(db, user, *id));
  }));

  server.Post(api_path(R"(questions/(\d+)/practice/)"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    auto id = path_id(req);
    auto db = ctx.db->connection();
    if (!id || !find_question(db, user, *id)) return fail(res, ApiError::not_found("题目不存在"));
    auto body = parse_json_object(req);
    if (!body) return fail(res, body.error());
    BodyFields f(*body);
    auto answer_text = f.required_text("answer", "回答", "请填写回答内容", 50000);
    if (!f.ok()) return fail(res, f.error());
    // Keeps only the latest answer, while practice_count counts every submission.
    db.prepare("UPDATE questions SET user_answer = ?, practice_count = practice_count + 1, updated_at = ? "
               "WHERE id = ? AND user_id = ?")
        .bind_all(*answer_text, ctx.now(), *id, user)
        .run();
    ok(res, *find_question(db, user, *id));
  }));
}

}  // namespace lumora
