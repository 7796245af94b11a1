/*
 * Registers the signed-in notice routes: list, read one and delete one. Each handler takes the
 * user from signed_in and filters every statement by user_id as well as id, so a notice id owned
 * by another user behaves exactly like a missing one and answers 404.
 */
#include "auth_guard.hpp"
#include "records/notice_record.hpp"
#include "routes/route_helpers.hpp"
#include "routes/routes.hpp"

namespace lumora {

void register_notices_routes(httplib::Server& server, AppContext& ctx) {
  server.Get(api_path("notices/"), signed_in(ctx, [&ctx](const httplib::Request&, httplib::Response& res, std::int64_t user) {
    auto db = ctx.db->connection();
    ok(res, list_notices(db, user));
  }));

  // Reading the detail is what marks a notice read.
  server.Get(api_path(R"(notices/(\d+)/)"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    auto id = path_id(req);
    auto db = ctx.db->connection();
    // Marking runs before the lookup so the returned notice already shows is_read = 1.
    if (id) db.prepare("UPDATE notices SET is_read = 1 WHERE id = ? AND user_id = ?").bind_all(*id, user).run();
    auto notice = id ? find_notice(db, user, *id) : std::nullopt;
    if (!notice) return fail(res, ApiError::not_found("通知不存在"));
    ok(res, *notice);
  }));

  server.Delete(api_path(R"(notices/(\d+)/)"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    auto id = path_id(req);
    auto db = ctx.db->connection();
    if (id) db.prepare("DELETE FROM notices WHERE id = ? AND user_id = ?").bind_all(*id, user).run();
    if (!id || db.changes() == 0) return fail(res, ApiError::not_found("通知不存在"));
    ok(res, nullptr);
  }));
}

}  // namespace lumora
