/*
 * Accepts a signed-in user's request for manual resume optimization: the JSON body, capped at 64
 * KiB, is validated field by field, stored in resume_optimizations, and answered with the new id,
 * service type, a pending status and the creation time.
 */
#include "auth_guard.hpp"
#include "routes/route_helpers.hpp"
#include "routes/routes.hpp"
#include "time_text.hpp"

namespace lumora {

namespace {

bool is_service_type(const std::string& s) {
  return s == "full" || s == "polish" || s == "targeted" || s == "consult";
}

// Counts ASCII digits only, so separators are ignored: "123-4567-8901" counts 11 and passes the
// check below.
std::size_t digit_count(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

}  // namespace

// Requests for a human consultant; operators read them from the database.
void register_resume_optimizations_routes(httplib::Server& server, AppContext& ctx) {
  server.Post(api_path("resume-optimizations/"),
              signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    auto body = parse_json_object(req, 64 * 1024);
    if (!body) return fail(res, body.error());
    BodyFields f(*body);
    auto type = f.text("service_type", "服务类型", 20);
    // A missing service type is allowed and stored as "full".
    if (type && !is_service_type(*type)) f.add_error("service_type", "服务类型不正确");
    auto experience = f.text("work_experience", "工作经验", 20);
    auto mobile = f.text("contact_mobile", "联系手机号", 20);
    if (!mobile || digit_count(*mobile) < 11) f.add_error("contact_mobile", "请填写正确的联系手机号");
    auto wechat = f.required_text("contact_wechat", "联系微信", "请填写联系微信", 100);
    auto requirement = f.required_text("requirement", "优化需求", "请填写优化需求", 1000);
    if (!f.ok()) return fail(res, f.error());
    const auto now = ctx.now();
    auto db = ctx.db->connection();
    db.prepare("INSERT INTO resume_optimizations (user_id, service_type, work_experience, contact_mobile, "
               "contact_wechat, requirement, created_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind_all(user, type.value_or("full"), experience.value_or(""), *mobile, *wechat, *requirement, now)
        .run();
    // The reply is built from the bound values rather than re-read from the table.
    ok(res, Json{{"id", db.last_insert_id()}, {"service_type", type.value_or("full")},
                 {"status", "pending"}, {"create_datetime", iso_datetime(now)}});
  }));
}

}  // namespace lumora
