#include "http/routes/route_helpers.hpp"
#include "http/routes/routes.hpp"
#include "storage/records/feedback_record.hpp"

namespace lumora {

namespace {

std::expected<Json, ApiError> create(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req, 64 * 1024);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto category = f.text("category", "反馈类型", 30);
  auto content = f.required_text("content", "反馈内容", "请填写反馈内容", 5000);
  // Characters other than white space, as the client counts them after trimming.
  if (content && utf8_length(trim(*content)) < 5) f.add_error("content", "反馈内容至少 5 个字");
  if (!f.ok()) return std::unexpected(f.error());
  const std::string kind = category && !category->empty() ? *category : "suggestion";
  return create_feedback(ctx.db->connection(), user, kind, *content, ctx.now());
}

}  // namespace

// Feedback is stored for the operators (`lumora-service admin feedbacks`); replies go back as
// notices.
void register_feedbacks_routes(httplib::Server& server, AppContext& ctx) {
  signed_in_route(server, ctx, Verb::post, "feedbacks/", create);
}

}  // namespace lumora
