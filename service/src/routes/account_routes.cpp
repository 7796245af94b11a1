/*
 * Serves the two signed-in account endpoints: profile update and account deletion. Each handler is
 * wrapped by signed_in, which supplies the user id, and answer turns the returned Json or ApiError
 * into the response. Deletion forgets the user in known_users first, removes rows in one
 * transaction, then invalidates cached lists and removes resume files.
 */
#include "auth_guard.hpp"
#include "records/user_record.hpp"
#include "routes/route_helpers.hpp"
#include "routes/routes.hpp"

namespace lumora {

namespace {

std::expected<Json, ApiError> update_user(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req, 64 * 1024);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto nickname = f.text("nickname", "昵称", 50);
  if (nickname && is_blank(*nickname)) f.add_error("nickname", "请输入昵称");
  auto gender = f.integer("gender", "性别", 0, 2);
  auto email = f.text("email", "邮箱", 100);
  auto province = f.text("province", "省份", 50);
  auto city = f.text("city", "城市", 50);
  // All fields are checked before anything is written, so one bad field leaves the whole profile
  // unchanged.
  if (!f.ok()) return std::unexpected(f.error());

  auto db = ctx.db->connection();
  // COALESCE keeps the stored value for any field bound as null, so a body naming only the
  // nickname changes only the nickname.
  db.prepare("UPDATE users SET nickname = COALESCE(?, nickname), gender = COALESCE(?, gender), "
             "email = COALESCE(?, email), province = COALESCE(?, province), city = COALESCE(?, city) WHERE id = ?")
      .bind_all(nickname, gender, email, province, city, user)
      .run();
  auto record = find_user(db, user);
  // The row can be gone when the account was deleted meanwhile; that answers unauthorized so the
  // client signs in again.
  if (!record) return std::unexpected(ApiError::unauthorized("账号不存在或已注销，请重新登录"));
  return *record;
}

// Removes the user and everything that belongs to them: rows go by cascade, files afterwards.
std::expected<Json, ApiError> delete_account(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req, 4096);
  if (!body) return std::unexpected(body.error());
  auto it = body->find("confirmation");
  // Only the exact string DELETE confirms; a missing, non-string or differently spelled value is a
  // field error and nothing is removed.
  if (it == body->end() || !it->is_string() || *it != "DELETE") {
    return std::unexpected(ApiError::field("confirmation", "请确认注销：confirmation 须为 DELETE"));
  }
  std::vector<std::string> files;
  // Forgotten before the rows go, so no request passes on the remembered entry meanwhile.
  ctx.known_users->forget(user);
  {
    auto db = ctx.db->connection();
    Transaction tx(db);
    // Stays empty when the user row is already gone.
    std::string mobile;
    {
      auto row = db.prepare("SELECT mobile FROM users WHERE id = ?");
      row.bind_all(user);
      if (row.step()) mobile = row.text(0);
    }
    {
      // File names are collected before the user row goes, because the files are removed only
      // after commit.
      auto row = db.prepare("SELECT stored_name FROM resumes WHERE user_id = ? AND stored_name IS NOT NULL");
      row.bind_all(user);
      while (row.step()) files.push_back(row.text(0));
    }
    db.prepare("DELETE FROM users WHERE id = ?").bind_all(user).run();
    // sms_codes are keyed by mobile, not user id, so they are deleted by the number read above.
    db.prepare("DELETE FROM sms_codes WHERE mobile = ?").bind_all(mobile).run();
    tx.commit();
  }
  ctx.lists->invalidate_user(user);
  // Files go only after commit, so a transaction that does not commit leaves them in place.
  for (const auto& name : files) ctx.media.remove_resume(name);
  // Success answers with JSON null.
  return Json(nullptr);
}

}  // namespace

void register_account_routes(httplib::Server& server, AppContext& ctx) {
  server.Post(api_path("update_wxuser_info/"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, update_user(ctx, req, user));
  }));
  server.Post(api_path("delete_account/"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, delete_account(ctx, req, user));
  }));
}

}  // namespace lumora
