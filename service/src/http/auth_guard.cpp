/*
 * Turns an Authorization header into a user id and wraps route handlers so they run only after
 * that check. authenticate strips the "JWT " scheme and asks ctx.tokens to verify the token at
 * ctx.now(). It then compares the token's generation with the user's current one, read from
 * ctx.known_users or, on a miss, from the database, which then fills that cache.
 */
#include "http/auth_guard.hpp"

#include "http/envelope.hpp"
#include "storage/records/user_record.hpp"

namespace lumora {

std::expected<std::int64_t, ApiError> authenticate(const httplib::Request& req, AppContext& ctx) {
  const std::string header = req.get_header_value("Authorization");
  constexpr std::string_view scheme = "JWT ";
  if (header.empty()) return std::unexpected(ApiError::unauthorized("请先登录"));
  // At least one character must follow the scheme, so "JWT " alone is refused here before any
  // token check.
  if (header.size() <= scheme.size() || header.compare(0, scheme.size(), scheme) != 0) {
    return std::unexpected(ApiError::unauthorized("登录状态无效，请重新登录"));
  }
  auto token = ctx.tokens.claims(std::string_view(header).substr(scheme.size()), ctx.now());
  if (!token) {
    if (token.error() == TokenError::expired) {
      return std::unexpected(ApiError::unauthorized("登录状态已过期，请重新登录"));
    }
    return std::unexpected(ApiError::unauthorized("登录状态无效，请重新登录"));
  }
  // A removed account's tokens stop working at once, and so do tokens issued before a sign-out.
  auto generation = ctx.known_users->generation(token->user_id);
  if (!generation) {
    generation = user_token_generation(ctx.db->connection(), token->user_id);
    if (!generation) return std::unexpected(ApiError::unauthorized("账号不存在或已注销，请重新登录"));
    ctx.known_users->add(token->user_id, *generation);
  }
  if (token->generation != *generation) return std::unexpected(ApiError::unauthorized("登录状态已失效，请重新登录"));
  return token->user_id;
}

httplib::Server::Handler signed_in(AppContext& ctx, UserHandler handler) {
  // ctx is captured by reference, so the context must outlive every handler made here.
  return [&ctx, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
    auto user = authenticate(req, ctx);
    if (!user) {
      fail(res, user.error());
      return;
    }
    handler(req, res, *user);
  };
}

}  // namespace lumora
