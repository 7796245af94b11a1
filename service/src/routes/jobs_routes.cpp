/*
 * Lists, creates, updates and deletes a user's jobs. The list is served as cached JSON text per
 * user under one key. Every create, update and delete invalidates that entry, so the next list
 * read rebuilds it from storage.
 */
#include "records/job_record.hpp"
#include "routes/route_helpers.hpp"
#include "routes/routes.hpp"
#include "auth_guard.hpp"

namespace lumora {

namespace {

constexpr std::string_view kJobsList = "jobs";

// The members a job form sends; each is optional here so PATCH can change a subset.
struct JobFields {
  // An empty optional means the body did not send that member.
  std::optional<std::string> title, company, salary, experience, education, jd_text, ai_description, source;
  std::optional<std::vector<std::string>> responsibilities, requirements, skills;
};

// On create, title and JD are required. On update, they are checked only when sent, so a PATCH
// cannot blank them. Source is read only on create and the update never writes it.
std::expected<JobFields, ApiError> read_job_fields(const Json& body, bool creating) {
  BodyFields f(body);
  JobFields job;
  if (creating || f.has("title")) job.title = f.required_text("title", "岗位名称", "请输入岗位名称", 200);
  job.company = f.text("company", "公司名称", 200);
  job.salary = f.text("salary", "薪资范围", 100);
  job.experience = f.text("experience", "经验要求", 100);
  job.education = f.text("education", "学历要求", 100);
  if (creating || f.has("jd_text")) job.jd_text = f.required_text("jd_text", "岗位 JD", "请输入完整岗位 JD", 50000);
  job.ai_description = f.text("ai_description", "岗位描述", 10000);
  job.responsibilities = f.text_list("responsibilities", "岗位职责");
  job.requirements = f.text_list("requirements", "任职要求");
  job.skills = f.text_list("skills", "技能关键词");
  if (creating) job.source = f.text("source", "来源", 50);
  if (!f.ok()) return std::unexpected(f.error());
  return job;
}

// A sent list is serialized; otherwise the fallback is used, which is an empty array on create and
// the stored value on update. For example, skills ["C++"] become the text ["C++"].
std::string list_text(const std::optional<std::vector<std::string>>& list, const Json& fallback) {
  return list ? dump_json(Json(*list)) : dump_json(fallback);
}

}  // namespace

void register_jobs_routes(httplib::Server& server, AppContext& ctx) {
  // The list is read after every change the client makes, and far more often than it changes.
  server.Get(api_path("jobs/"), signed_in(ctx, [&ctx](const httplib::Request&, httplib::Response& res, std::int64_t user) {
    // On a miss, the generation from this lookup, taken before the query, is passed to put along
    // with the freshly built text.
    auto cached = ctx.lists->get(kJobsList, user);
    if (!cached.text) {
      auto db = ctx.db->connection();
      std::string text = dump_json(list_jobs(db, user));
      // The response is written from the text before the text is moved into the cache.
      ok_json_text(res, text);
      ctx.lists->put(kJobsList, user, cached.generation, std::move(text));
      return;
    }
    ok_json_text(res, *cached.text);
  }));

  server.Post(api_path("jobs/"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    auto body = parse_json_object(req);
    if (!body) return fail(res, body.error());
    auto job = read_job_fields(*body, true);
    if (!job) return fail(res, job.error());
    const auto now = ctx.now();
    auto db = ctx.db->connection();
    db.prepare(
          "INSERT INTO jobs (user_id, title, company, salary, experience, education, jd_text, ai_description, "
          "responsibilities, requirements, skills, source, created_at, updated_at) "
          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind_all(user, *job->title, job->company.value_or(""), job->salary.value_or(""),
                  job->experience.value_or(""), job->education.value_or(""), *job->jd_text,
                  job->ai_description.value_or(""), list_text(job->responsibilities, Json::array()),
                  list_text(job->requirements, Json::array()), list_text(job->skills, Json::array()),
                  job->source.value_or(""), now, now)
        .run();
    // The cache is invalidated after the insert has run, so the next list read includes the new
    // job.
    ctx.lists->invalidate(kJobsList, user);
    ok(res, *find_job(db, user, db.last_insert_id()));
  }));

  server.Patch(api_path(R"(jobs/(\d+)/)"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    auto id = path_id(req);
    auto db = ctx.db->connection();
    auto current = id ? find_job(db, user, *id) : std::nullopt;
    if (!current) return fail(res, ApiError::not_found("岗位不存在"));
    auto body = parse_json_object(req);
    if (!body) return fail(res, body.error());
    auto job = read_job_fields(*body, false);
    if (!job) return fail(res, job.error());
    // Each member that was not sent falls back to its current stored value; updated_at is always
    // set to now.
    const Json& c = *current;
    db.prepare(
          "UPDATE jobs SET title = ?, company = ?, salary = ?, experience = ?, education = ?, jd_text = ?, "
          "ai_description = ?, responsibilities = ?, requirements = ?, skills = ?, updated_at = ? "
          "WHERE id = ? AND user_id = ?")
        .bind_all(job->title.value_or(c["title"].get<std::string>()),
                  job->company.value_or(c["company"].get<std::string>()),
                  job->salary.value_or(c["salary"].get<std::string>()),
                  job->experience.value_or(c["experience"].get<std::string>()),
                  job->education.value_or(c["education"].get<std::string>()),
                  job->jd_text.value_or(c["jd_text"].get<std::string>()),
                  job->ai_description.value_or(c["ai_description"].get<std::string>()),
                  list_text(job->responsibilities, c["responsibilities"]),
                  list_text(job->requirements, c["requirements"]), list_text(job->skills, c["skills"]),
                  ctx.now(), *id, user)
        .run();
    ctx.lists->invalidate(kJobsList, user);
    ok(res, *find_job(db, user, *id));
  }));

  server.Delete(api_path(R"(jobs/(\d+)/)"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    auto id = path_id(req);
    auto db = ctx.db->connection();
    // The user filter makes another user's job look not found; no id or no deleted row gives the
    // same error, and only a real delete invalidates the cache.
    if (id) db.prepare("DELETE FROM jobs WHERE id = ? AND user_id = ?").bind_all(*id, user).run();
    if (!id || db.changes() == 0) return fail(res, ApiError::not_found("岗位不存在"));
    ctx.lists->invalidate(kJobsList, user);
    ok(res, nullptr);
  }));
}

}  // namespace lumora
