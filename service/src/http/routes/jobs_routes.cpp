// Target jobs: the list and its changes, JD recognition and the smart answer chat about a job.
#include "http/routes/route_helpers.hpp"
#include "http/routes/routes.hpp"
#include "storage/records/job_record.hpp"
#include "storage/records/resume_record.hpp"

#include "ai/feature_source.hpp"
#include "ai/text/utf8.hpp"
#include "services/ai_inputs.hpp"
#include "services/ai_services.hpp"

namespace lumora {

namespace {

constexpr const char* kJobGone = "岗位不存在";

// What a job keeps, in characters; JD recognition answers within the same bounds.
constexpr std::size_t kTitleChars = 200;
constexpr std::size_t kCompanyChars = 200;
constexpr std::size_t kShortFieldChars = 100;
// A stored JD may hold 50000 characters, but recognition accepts only 20000 of them.
constexpr std::size_t kJdChars = 50000;
constexpr std::size_t kRecognizableJdChars = 20000;
constexpr std::size_t kDescriptionChars = 10000;
constexpr std::size_t kListItems = 200;
constexpr std::size_t kListItemChars = 2000;

// When creating, title and jd_text are required. When updating, they are checked only if present,
// and otherwise stay unset in JobFields. Source is read only when creating.
std::expected<JobFields, ApiError> read_job_fields(const Json& body, bool creating) {
  BodyFields f(body);
  JobFields job;
  if (creating || f.has("title")) job.title = f.required_text("title", "岗位名称", "请输入岗位名称", kTitleChars);
  job.company = f.text("company", "公司名称", kCompanyChars);
  job.salary = f.text("salary", "薪资范围", kShortFieldChars);
  job.experience = f.text("experience", "经验要求", kShortFieldChars);
  job.education = f.text("education", "学历要求", kShortFieldChars);
  if (creating || f.has("jd_text")) job.jd_text = f.required_text("jd_text", "岗位 JD", "请输入完整岗位 JD", kJdChars);
  job.ai_description = f.text("ai_description", "岗位描述", kDescriptionChars);
  job.responsibilities = f.text_list("responsibilities", "岗位职责", kListItems, kListItemChars);
  job.requirements = f.text_list("requirements", "任职要求", kListItems, kListItemChars);
  job.skills = f.text_list("skills", "技能关键词", kListItems, kListItemChars);
  if (creating) job.source = f.text("source", "来源", 50);
  if (!f.ok()) return std::unexpected(f.error());
  return job;
}

// The shared ctx.lists is passed along with the connection; create, update and remove pass it too.
std::expected<RenderedJson, ApiError> list(AppContext& ctx, const httplib::Request&, std::int64_t user) {
  return jobs_list_answer(ctx.db->connection(), *ctx.lists, user);
}

std::expected<Json, ApiError> create(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  auto job = read_job_fields(*body, true);
  if (!job) return std::unexpected(job.error());
  auto created = create_job(ctx.db->connection(), *ctx.lists, user, *job, ctx.now());
  if (!created) return std::unexpected(ApiError::not_found(kJobGone));
  return *created;
}

std::expected<Json, ApiError> update(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  auto db = ctx.db->connection();
  // Ownership is checked before the body is parsed, so a foreign or missing id gets not found even
  // with a bad body.
  if (!id || !find_job(db, user, *id)) return std::unexpected(ApiError::not_found(kJobGone));
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  auto job = read_job_fields(*body, false);
  if (!job) return std::unexpected(job.error());
  auto updated = update_job(db, *ctx.lists, user, *id, *job, ctx.now());
  // The job can also vanish between the check above and the update; that ends in the same not
  // found.
  if (!updated) return std::unexpected(ApiError::not_found(kJobGone));
  return *updated;
}

std::expected<Json, ApiError> remove(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  if (!id || !remove_job(ctx.db->connection(), *ctx.lists, user, *id))
    return std::unexpected(ApiError::not_found(kJobGone));
  return Json(nullptr);
}

constexpr std::size_t kHistoryTurns = 20;  // earlier turns add cost, not much context

// A recognition answer cut to what a job keeps, so that saving it as it stands is never refused:
// the user is charged for a result the service will store.
void keep_within_job_limits(Json& recognized) {
  // Answers that are not objects are left as they are.
  if (!recognized.is_object()) return;
  // Only text members are cut; members of other types pass through untouched.
  const auto cut_text = [&](const char* key, std::size_t max_chars) {
    auto it = recognized.find(key);
    if (it != recognized.end() && it->is_string()) *it = ai::text::truncate_chars(it->get<std::string>(), max_chars);
  };
  cut_text("title", kTitleChars);
  cut_text("company", kCompanyChars);
  cut_text("salary", kShortFieldChars);
  cut_text("experience", kShortFieldChars);
  cut_text("jd_text", kJdChars);
  // Both description keys are cut to the description limit, since the answer may carry either one.
  cut_text("description", kDescriptionChars);
  cut_text("ai_description", kDescriptionChars);
  for (const char* key : {"responsibilities", "requirements", "skills"}) {
    auto it = recognized.find(key);
    if (it == recognized.end() || !it->is_array()) continue;
    Json kept = Json::array();
    for (const auto& item : *it) {
      // At most 200 items are kept; for 250 items, the first 200 stay.
      if (kept.size() == kListItems) break;
      if (item.is_string())
        kept.push_back(ai::text::truncate_chars(item.get<std::string>(), kListItemChars));
      else if (item.is_number())
        kept.push_back(item.dump());
    }
    *it = std::move(kept);
  }
}

std::expected<Json, ApiError> recognize_jd(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto jd = f.required_text("jd_text", "岗位 JD", "请先粘贴岗位 JD", kRecognizableJdChars);
  if (!f.ok()) return std::unexpected(f.error());

  auto recognized = ai_services(ctx)->engine->recognize_jd(*jd);
  // Only a successful recognition is trimmed; a failure reaches charged_answer unchanged.
  if (recognized) keep_within_job_limits(recognized->data);
  return charged_answer(ctx, user, ai::feature_source::kJdOrganize, std::move(recognized));
}

// The chat history as the engine takes it: {role, content} texts, the latest turns only.
std::optional<Json> read_history(BodyFields& f, const Json& body) {
  auto it = body.find("history");
  // A missing or null history is an empty list, not an error, unlike a malformed one.
  if (it == body.end() || it->is_null()) return Json::array();
  if (!it->is_array()) {
    f.add_error("history", "对话记录格式不正确");
    return std::nullopt;
  }
  Json history = Json::array();
  // Only the last 20 turns are kept. With 25 turns, skip is 5 and turns 5 to 24 are read. Turns
  // before the skip are not validated at all.
  const std::size_t skip = it->size() > kHistoryTurns ? it->size() - kHistoryTurns : 0;
  for (std::size_t i = skip; i < it->size(); ++i) {
    const auto& m = (*it)[i];
    if (!m.is_object() || !m.contains("content") || !m["content"].is_string()) {
      f.add_error("history", "对话记录格式不正确");
      return std::nullopt;
    }
    // Any role other than "assistant", including a missing one, becomes "user".
    const auto role = m.contains("role") && m["role"] == "assistant" ? "assistant" : "user";
    history.push_back(Json{{"role", role}, {"content", m["content"]}});
  }
  return history;
}

std::expected<AnswerWork, ApiError> smart_answer(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  std::optional<Json> job, resume;
  {
    auto db = ctx.db->connection();
    if (id) job = find_job(db, user, *id);
    if (!job) return std::unexpected(ApiError::not_found(kJobGone));
    // The latest resume with its photo removed, when there is one. If there is none, the work
    // receives JSON null.
    resume = photo_free_resume(latest_resume(db, user));
  }
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto question = f.required_text("question", "问题", "请输入问题", 4000);
  auto history = read_history(f, *body);
  if (!f.ok()) return std::unexpected(f.error());

  // ctx is captured by reference because the work runs later. The question is trimmed only after
  // required_text has accepted it.
  return [&ctx, user, job = std::move(*job), resume = resume.value_or(Json()), question = trim(*question),
          history = std::move(*history)](const ai::TextPieces* pieces) {
    const auto engine = ai_services(ctx)->engine;
    return charged_answer(ctx, user, ai::feature_source::kSmartAnswer,
                          pieces ? engine->smart_answer_streamed(job, resume, question, history, *pieces)
                                 : engine->smart_answer(job, resume, question, history));
  };
}

}  // namespace

void register_jobs_routes(httplib::Server& server, AppContext& ctx) {
  signed_in_route(server, ctx, Verb::get, "jobs/", list);
  signed_in_route(server, ctx, Verb::post, "jobs/", create);
  signed_in_route(server, ctx, Verb::patch, R"(jobs/(\d+)/)", update);
  signed_in_route(server, ctx, Verb::del, R"(jobs/(\d+)/)", remove);
  if (!ai::engines_built_in()) return;
  signed_in_ai_route(server, ctx, Verb::post, "jobs/recognize-jd/", recognize_jd);
  signed_in_ai_stream_route(server, ctx, Verb::post, R"(jobs/(\d+)/smart-answer/)", smart_answer);
}

}  // namespace lumora
