// Interviews: starting, the interviewer's turns (with speech), voice-answer transcription,
// finishing (the review is written in the background) and removal.
#include "http/routes/route_helpers.hpp"
#include "http/routes/routes.hpp"
#include "services/interview_review.hpp"
#include "storage/records/interview_record.hpp"
#include "storage/records/job_record.hpp"

#if LUMORA_HAVE_AI
#include <iostream>

#include "ai/feature_source.hpp"
#include "platform/base64_standard.hpp"
#include "services/ai_services.hpp"
#include "storage/records/resume_record.hpp"
#include "storage/records/usage_record.hpp"
#endif

namespace lumora {

namespace {

constexpr const char* kInterviewGone = "面试记录不存在";

bool is_interview_type(const std::string& t) { return t == "text" || t == "voice" || t == "video"; }

// The client's transcript: a list of {role, content} texts.
std::optional<Json> read_transcript(BodyFields& f, const Json& body) {
  auto it = body.find("transcript");
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_array() || it->size() > 2000) {
    f.add_error("transcript", "面试记录格式不正确");
    return std::nullopt;
  }
  Json clean = Json::array();
  for (const auto& entry : *it) {
    if (!entry.is_object() || !entry.contains("role") || !entry["role"].is_string() ||
        (entry.contains("content") && !entry["content"].is_string() && !entry["content"].is_null())) {
      f.add_error("transcript", "面试记录格式不正确");
      return std::nullopt;
    }
    clean.push_back(
        Json{{"role", entry["role"]},
             {"content", entry.contains("content") && entry["content"].is_string() ? entry["content"] : Json("")}});
  }
  return clean;
}

// The client's copy of the transcript carries only roles and texts; the run's counter that the
// reply stored with each answer is kept for the entries the copy still has unchanged.
void keep_answer_times(Json& sent, const Json& stored) {
  if (!stored.is_array()) return;
  for (std::size_t i = 0; i < sent.size() && i < stored.size(); ++i) {
    const auto& before = stored[i];
    if (before.is_object() && before.contains("elapsed_seconds") && before.value("role", "") == sent[i]["role"] &&
        before.value("content", "") == sent[i]["content"])
      sent[i]["elapsed_seconds"] = before["elapsed_seconds"];
  }
}

std::expected<Json, ApiError> list(AppContext& ctx, const httplib::Request&, std::int64_t user) {
  return list_interviews(ctx.db->connection(), user);
}

std::expected<Json, ApiError> create(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto job = f.nullable_id("job", "岗位");
  if (!job || !*job) f.add_error("job", "请先选择目标岗位");
  auto type = f.text("interview_type", "面试形式", 10);
  if (type && !is_interview_type(*type)) f.add_error("interview_type", "面试形式不正确");
  if (!f.ok()) return std::unexpected(f.error());

  auto created = create_interview(ctx.db->connection(), user, **job, type.value_or("voice"), ctx.now());
  if (!created) return std::unexpected(ApiError::not_found("岗位不存在"));
  return *created;
}

std::expected<Json, ApiError> finish(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  auto db = ctx.db->connection();
  auto current = id ? find_interview(db, user, *id) : std::nullopt;
  if (!current) return std::unexpected(ApiError::not_found(kInterviewGone));
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto transcript = read_transcript(f, *body);
  auto duration = f.integer("duration_seconds", "面试时长", 0, 24 * 3600);
  if (!f.ok()) return std::unexpected(f.error());
  // Finishing twice (the page and the window guard may both try) leaves the first result.
  if ((*current)["status"] != kInterviewInProgress) return *current;
  if (transcript) keep_answer_times(*transcript, (*current)["transcript"]);

  // An empty body (the window ends the run for the user) keeps what the service already holds.
  auto finished = finish_interview(db, user, *id, transcript, duration, ctx.now());
  if (finished.finished_now) on_interview_finished(ctx, user, *id);
  if (!finished.record) return std::unexpected(ApiError::not_found(kInterviewGone));
  return *finished.record;
}

std::expected<Json, ApiError> remove(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  if (!id || !remove_interview(ctx.db->connection(), user, *id))
    return std::unexpected(ApiError::not_found(kInterviewGone));
  return Json(nullptr);
}

#if LUMORA_HAVE_AI
// About five minutes of 16 kHz mono WAV in Base64.
constexpr std::size_t kAudioBodyLimit = 14 * 1024 * 1024;

std::expected<Json, ApiError> open_interview(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  auto db = ctx.db->connection();
  auto interview = id ? find_interview(db, user, *id) : std::nullopt;
  if (!interview) return std::unexpected(ApiError::not_found(kInterviewGone));
  if ((*interview)["status"] != kInterviewInProgress)
    return std::unexpected(ApiError::conflict("本次面试已结束，请重新开始一场面试"));
  return *interview;
}

std::expected<Json, ApiError> reply(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto interview = open_interview(ctx, req, user);
  if (!interview) return std::unexpected(interview.error());
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto answer_text = f.text("answer", "回答", 10000);
  auto planned = f.integer("planned_minutes", "计划时长", 1, 600);
  auto elapsed = f.integer("elapsed_seconds", "已用时间", 0, 7 * 24 * 3600);
  auto detail = f.text("answer_detail", "回答详细程度", 20);
  if (!f.ok()) return std::unexpected(f.error());

  const auto id = (*interview)["id"].get<std::int64_t>();
  Json transcript = (*interview)["transcript"].is_array() ? (*interview)["transcript"] : Json::array();
  const std::string text = trim(answer_text.value_or(""));
  auto& services = ai_services(ctx);

  Json out = Json::object();
  if (text.empty() && !transcript.empty()) {
    // Only the opening turn comes without an answer; asking again changes nothing.
    out["transcript"] = transcript;
    out["audio_base64"] = "";
    out["audio_mime"] = "audio/mpeg";
    return out;
  }
  if (!text.empty()) {
    // The answer is kept even when the interviewer then fails, as the client keeps it too.
    Json with_answer = transcript;
    Json entry{{"role", "user"}, {"content", text}};
    // The run's counter at this answer; the review measures the speaking rate from it.
    if (elapsed) entry["elapsed_seconds"] = *elapsed;
    with_answer.push_back(std::move(entry));
    if (!replace_interview_transcript(ctx.db->connection(), user, id, transcript, with_answer))
      return std::unexpected(ApiError::conflict("上一轮回复尚未完成，请稍后再试"));
    transcript = std::move(with_answer);
  }

  ai::InterviewTurnInput input;
  {
    auto db = ctx.db->connection();
    if ((*interview)["job"].is_number_integer())
      if (auto job = find_job(db, user, (*interview)["job"].get<std::int64_t>())) input.job = *job;
    if (!input.job.is_object())
      input.job = Json{{"title", (*interview)["job_title"]}, {"company", (*interview)["job_company"]}};
    input.resume = photo_free_resume(latest_resume(db, user)).value_or(Json());
  }
  input.transcript = transcript;
  input.planned_minutes = static_cast<int>(planned.value_or(20));
  input.elapsed_seconds = static_cast<int>(elapsed.value_or(0));
  input.answer_detail = detail.value_or("");
  auto turn = services.engine->interviewerTurn(input);
  if (!turn) return std::unexpected(ai_failure(turn.error()));

  const std::string content = turn->data["content"].get<std::string>();
  Json with_turn = transcript;
  with_turn.push_back(Json{{"role", "assistant"}, {"content", content}});
  if (!replace_interview_transcript(ctx.db->connection(), user, id, transcript, with_turn))
    return std::unexpected(ApiError::conflict("上一轮回复尚未完成，请稍后再试"));
  record_ai_usage(ctx.db->connection(), user, ai::feature_source::kInterviewChat, turn->tokens, ctx.now());

  std::string audio;
  // Text interviews play nothing, so they get no speech.
  if ((*interview)["interview_type"] != "text") {
    auto speech = services.speech.synthesize(content);
    if (speech)
      audio = base64_encode(speech->bytes);
    else
      std::cerr << "面试官语音合成失败：" << speech.error() << std::endl;  // the turn goes on without sound
  }
  out["transcript"] = std::move(with_turn);
  out["audio_base64"] = std::move(audio);
  out["audio_mime"] = "audio/mpeg";
  return out;
}

bool looks_like_wav(const std::string& bytes) {
  return bytes.size() >= 44 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
}

std::expected<Json, ApiError> transcribe(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto interview = open_interview(ctx, req, user);
  if (!interview) return std::unexpected(interview.error());
  auto body = parse_json_object(req, kAudioBodyLimit);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto encoded = f.required_text("audio_base64", "录音", "录音内容为空，请按住按钮说话后再松开", kAudioBodyLimit);
  if (!f.ok()) return std::unexpected(f.error());
  auto wav = base64_decode(*encoded);
  if (!wav || !looks_like_wav(*wav))
    return std::unexpected(ApiError::field("audio_base64", "录音数据格式不正确，请重新录制"));

  return charged_answer(ctx, user, ai::feature_source::kInterviewChat, ai_services(ctx).engine->transcribe(*wav));
}

#endif

}  // namespace

void register_interviews_routes(httplib::Server& server, AppContext& ctx) {
  signed_in_route(server, ctx, Verb::get, "interviews/", list);
  signed_in_route(server, ctx, Verb::post, "interviews/", create);
  signed_in_route(server, ctx, Verb::post, R"(interviews/(\d+)/finish/)", finish);
  signed_in_route(server, ctx, Verb::del, R"(interviews/(\d+)/)", remove);
#if LUMORA_HAVE_AI
  signed_in_ai_route(server, ctx, Verb::post, R"(interviews/(\d+)/reply/)", reply);
  signed_in_ai_route(server, ctx, Verb::post, R"(interviews/(\d+)/transcribe/)", transcribe);
#endif
}

}  // namespace lumora
