/*
 * Records a request for human help with a resume. create parses a body of at most 64 KiB, checks
 * the service type, the contact details and the requirement, and stores them with
 * create_resume_optimization. The type defaults to "full" and work experience to "".
 */
#include "http/routes/route_helpers.hpp"
#include "http/routes/routes.hpp"
#include "storage/records/resume_optimization_record.hpp"

namespace lumora {

namespace {

// The only accepted service types; when the type is absent, "full" is stored.
bool is_service_type(const std::string& s) { return s == "full" || s == "polish" || s == "targeted" || s == "consult"; }

std::size_t digit_count(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

std::expected<Json, ApiError> create(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req, 64 * 1024);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto type = f.text("service_type", "服务类型", 20);
  if (type && !is_service_type(*type)) f.add_error("service_type", "服务类型不正确");
  auto experience = f.text("work_experience", "工作经验", 20);
  auto mobile = f.text("contact_mobile", "联系手机号", 20);
  // Only digits are counted, so "138-0000-0000" passes, within the 20-character limit. A missing
  // mobile gets the same error.
  if (!mobile || digit_count(*mobile) < 11) f.add_error("contact_mobile", "请填写正确的联系手机号");
  auto wechat = f.required_text("contact_wechat", "联系微信", "请填写联系微信", 100);
  auto requirement = f.required_text("requirement", "优化需求", "请填写优化需求", 1000);
  if (!f.ok()) return std::unexpected(f.error());
  return create_resume_optimization(ctx.db->connection(), user,
                                    {type.value_or("full"), experience.value_or(""), *mobile, *wechat, *requirement},
                                    ctx.now());
}

}  // namespace

// Requests for a human consultant; operators read them from the database.
void register_resume_optimizations_routes(httplib::Server& server, AppContext& ctx) {
  signed_in_route(server, ctx, Verb::post, "resume-optimizations/", create);
}

}  // namespace lumora
