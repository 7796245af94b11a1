/*
 * Registers the signed-in account routes, profile update and account removal. Each handler returns
 * either the envelope's data or an ApiError.
 */
#include "http/routes/route_helpers.hpp"
#include "http/routes/routes.hpp"
#include "storage/records/user_record.hpp"

namespace lumora {

namespace {

std::expected<Json, ApiError> update_user(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  // Bodies are capped at 64 KB here, below the default limit.
  auto body = parse_json_object(req, 64 * 1024);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto nickname = f.text("nickname", "昵称", 50);
  // An absent nickname is allowed; a present but blank one is an error.
  if (nickname && is_blank(*nickname)) f.add_error("nickname", "请输入昵称");
  auto gender = f.integer("gender", "性别", 0, 2);
  auto email = f.text("email", "邮箱", 100);
  auto province = f.text("province", "省份", 50);
  auto city = f.text("city", "城市", 50);
  if (!f.ok()) return std::unexpected(f.error());

  auto record = update_user_profile(ctx.db->connection(), user, {nickname, email, province, city, gender});
  // No record means the user row is gone, and this is answered as a 401 so the client signs in
  // again.
  if (!record) return std::unexpected(ApiError::unauthorized("账号不存在或已注销，请重新登录"));
  return *record;
}

// Removes the user and everything that belongs to them: rows go by cascade, files afterwards.
std::expected<Json, ApiError> delete_account(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req, 4096);
  if (!body) return std::unexpected(body.error());
  auto it = body->find("confirmation");
  // The exact text "DELETE" is required; any other value or type gives a field error on
  // confirmation.
  if (it == body->end() || !it->is_string() || *it != "DELETE") {
    return std::unexpected(ApiError::field("confirmation", "请确认注销：confirmation 须为 DELETE"));
  }
  // Forgotten before the rows go, so no request passes on the remembered entry meanwhile.
  ctx.known_users->forget(user);
  // Files are removed only after the rows, using the names remove_user returns; the user's
  // ctx.lists entries go in between.
  const auto files = remove_user(ctx.db->connection(), user);
  ctx.lists->forget_user(user);
  for (const auto& name : files) ctx.media.remove_resume(name);
  return Json(nullptr);
}

}  // namespace

void register_account_routes(httplib::Server& server, AppContext& ctx) {
  signed_in_route(server, ctx, Verb::post, "update_wxuser_info/", update_user);
  signed_in_route(server, ctx, Verb::post, "delete_account/", delete_account);
}

}  // namespace lumora
