/*
 * Signs users in with a code sent by SMS. send_phone_sms_code checks the mobile and has
 * send_sign_in_code send a code, then answers with the code's lifetime and resend delay.
 * phone_login checks the code with sign_in_with_code, loads the user record and issues a token
 * stamped with the generation stored for that user. Logout, a signed-in route, takes the
 * generation end_user_sessions returns and records it in ctx.known_users. Both body-reading routes
 * parse at most 4096 bytes and read the mobile the same way.
 */
#include "contract_records.hpp"
#include "http/routes/route_helpers.hpp"
#include "http/routes/routes.hpp"
#include "services/sign_in_codes.hpp"
#include "storage/records/user_record.hpp"

namespace lumora {

namespace {

// The mobile member as text; numbers are accepted as the client may send digits either way.
std::expected<std::string, ApiError> mobile_member(const Json& body) {
  auto it = body.find("mobile");
  if (it == body.end() || it->is_null()) return std::unexpected(ApiError::field("mobile", "请输入手机号"));
  // Only unsigned numbers are printed back as digits, e.g. 13800000000 becomes "13800000000".
  // Negative or fractional numbers, booleans and objects fall through to the format error below.
  if (it->is_number_unsigned()) return std::to_string(it->get<std::uint64_t>());
  if (!it->is_string()) return std::unexpected(ApiError::field("mobile", "请输入正确的 11 位手机号"));
  return it->get<std::string>();
}

// Ends every token of the account, copies included.
std::expected<Json, ApiError> sign_out(AppContext& ctx, const httplib::Request&, std::int64_t user) {
  const auto generation = end_user_sessions(ctx.db->connection(), user);
  ctx.known_users->add(user, generation);
  return Json::object();
}

}  // namespace

void register_auth_routes(httplib::Server& server, AppContext& ctx) {
  server.Post(api_path("send_phone_sms_code/"), [&ctx](const httplib::Request& req, httplib::Response& res) {
    auto body = parse_json_object(req, 4096);
    if (!body) return fail(res, body.error());
    auto mobile = mobile_member(*body);
    if (!mobile) return fail(res, mobile.error());
    auto sent = send_sign_in_code(ctx, *mobile);
    if (!sent) return fail(res, sent.error());
    ok(res, Json{{"mobile", *mobile}, {"expires_in", kCodeLifetimeSeconds}, {"resend_after", kCodeResendSeconds}});
  });

  server.Post(api_path("phone_login/"), [&ctx](const httplib::Request& req, httplib::Response& res) {
    auto body = parse_json_object(req, 4096);
    if (!body) return fail(res, body.error());
    auto mobile = mobile_member(*body);
    if (!mobile) return fail(res, mobile.error());
    std::string code;
    // The code may be text or an unsigned number. Any other type leaves code empty and gets the
    // same answer as a missing code.
    if (auto it = body->find("sms_code"); it != body->end()) {
      if (it->is_string())
        code = it->get<std::string>();
      else if (it->is_number_unsigned())
        code = std::to_string(it->get<std::uint64_t>());
    }
    if (code.empty()) return fail(res, ApiError::field("sms_code", "请输入 6 位验证码"));
    auto user_id = sign_in_with_code(ctx, *mobile, code);
    if (!user_id) return fail(res, user_id.error());

    auto db = ctx.db->connection();
    auto user = find_user(db, *user_id);
    // The id came back from a successful sign-in, so a missing record is reported as an internal
    // failure rather than as not found.
    if (!user) return fail(res, ApiError::internal("登录失败，请稍后重试"));
    auto answer = user->get<contract::User>();
    // A user with no stored generation gets tokens stamped with generation 0.
    const auto generation = user_token_generation(db, *user_id).value_or(0);
    answer.token = contract::UserToken{ctx.tokens.issue(*user_id, ctx.now(), generation)};
    ok(res, answer);
  });

  signed_in_route(server, ctx, Verb::post, "logout/", sign_out);
}

}  // namespace lumora
