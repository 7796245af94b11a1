#include "auth_guard.hpp"
#include "routes/route_helpers.hpp"
#include "routes/routes.hpp"
#include "time_text.hpp"

namespace lumora {

// Feedback is stored for the operators (`lumora-service admin feedbacks`); replies go back as
// notices.
void register_feedbacks_routes(httplib::Server& server, AppContext& ctx) {
  server.Post(api_path("feedbacks/"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    auto body = parse_json_object(req, 64 * 1024);
    if (!body) return fail(res, body.error());
    BodyFields f(*body);
    auto category = f.text("category", "反馈类型", 30);
    auto content = f.required_text("content", "反馈内容", "请填写反馈内容", 5000);
    // Characters other than white space, as the client counts them after trimming.
    if (content && utf8_length(trim(*content)) < 5) f.add_error("content", "反馈内容至少 5 个字");
    if (!f.ok()) return fail(res, f.error());
    const auto now = ctx.now();
    std::string kind = category && !category->empty() ? *category : "suggestion";
    auto db = ctx.db->connection();
    db.prepare("INSERT INTO feedbacks (user_id, category, content, created_at) VALUES (?, ?, ?, ?)")
        .bind_all(user, kind, *content, now)
        .run();
    ok(res, Json{{"id", db.last_insert_id()}, {"category", kind}, {"content", *content},
                 {"create_datetime", iso_datetime(now)}});
  }));
}

}  // namespace lumora
