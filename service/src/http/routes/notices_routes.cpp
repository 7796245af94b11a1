/*
 * Lists, shows and removes the signed-in user's notices. detail and remove take the id from the
 * path and answer the same not found when the id does not parse or read_notice or remove_notice
 * finds nothing for this user. Removal answers JSON null.
 */
#include "http/routes/route_helpers.hpp"
#include "http/routes/routes.hpp"
#include "storage/records/notice_record.hpp"

namespace lumora {

namespace {

constexpr const char* kNoticeGone = "通知不存在";

std::expected<Json, ApiError> list(AppContext& ctx, const httplib::Request&, std::int64_t user) {
  return list_notices(ctx.db->connection(), user);
}

// Reading the detail is what marks a notice read.
std::expected<Json, ApiError> detail(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  auto notice = id ? read_notice(ctx.db->connection(), user, *id) : std::nullopt;
  if (!notice) return std::unexpected(ApiError::not_found(kNoticeGone));
  return *notice;
}

std::expected<Json, ApiError> remove(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  if (!id || !remove_notice(ctx.db->connection(), user, *id)) return std::unexpected(ApiError::not_found(kNoticeGone));
  return Json(nullptr);
}

}  // namespace

void register_notices_routes(httplib::Server& server, AppContext& ctx) {
  signed_in_route(server, ctx, Verb::get, "notices/", list);
  signed_in_route(server, ctx, Verb::get, R"(notices/(\d+)/)", detail);
  signed_in_route(server, ctx, Verb::del, R"(notices/(\d+)/)", remove);
}

}  // namespace lumora
