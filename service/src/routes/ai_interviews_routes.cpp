// The interviewer's turns (with speech) and voice-answer transcription.
#include "routes/routes.hpp"

#if LUMORA_HAVE_AI
#include <iostream>

#include "ai/feature_source.hpp"
#include "ai_services.hpp"
#include "auth_guard.hpp"
#include "base64_standard.hpp"
#include "records/interview_record.hpp"
#include "records/job_record.hpp"
#include "records/resume_record.hpp"
#include "routes/route_helpers.hpp"
#include "usage_ledger.hpp"

namespace lumora {

namespace {

// About five minutes of 16 kHz mono WAV in Base64.
constexpr std::size_t kAudioBodyLimit = 14 * 1024 * 1024;

// Shared by reply and transcribe: looks up the path's interview for this user. No id, a missing
// record or another user's record all give not found. A record in any status but in progress gives
// conflict.
std::expected<Json, ApiError> open_interview(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  auto db = ctx.db->connection();
  auto interview = id ? find_interview(db, user, *id) : std::nullopt;
  if (!interview) return std::unexpected(ApiError::not_found("面试记录不存在"));
  if ((*interview)["status"] != kInterviewInProgress)
    return std::unexpected(ApiError::conflict("本次面试已结束，请重新开始一场面试"));
  return *interview;
}

// Writes the transcript only if nobody changed it since it was read; two turns racing on one
// interview would otherwise drop one of them.
bool replace_transcript(AppContext& ctx, std::int64_t user, std::int64_t id, const Json& before, const Json& after) {
  // The match is on serialized text, so `before` must be exactly the transcript that was read. A
  // finished interview matches no row either.
  auto db = ctx.db->connection();
  db.prepare("UPDATE interviews SET transcript = ? WHERE id = ? AND user_id = ? AND status = ? AND transcript = ?")
      .bind_all(dump_json(after), id, user, kInterviewInProgress, dump_json(before))
      .run();
  return db.changes() > 0;
}

// Appends the user's answer with one conditional write and builds the engine input from the job,
// resume and transcript. It then appends the interviewer's turn with a second conditional write,
// records usage, and adds speech for spoken interviews.
std::expected<Json, ApiError> reply(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto interview = open_interview(ctx, req, user);
  if (!interview) return std::unexpected(interview.error());
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto answer_text = f.text("answer", "回答", 10000);
  // Planned minutes default to 20 and elapsed seconds to 0 when absent (see the input below).
  auto planned = f.integer("planned_minutes", "计划时长", 1, 600);
  auto elapsed = f.integer("elapsed_seconds", "已用时间", 0, 7 * 24 * 3600);
  auto detail = f.text("answer_detail", "回答详细程度", 20);
  if (!f.ok()) return std::unexpected(f.error());

  const auto id = (*interview)["id"].get<std::int64_t>();
  // A stored transcript that is not an array is treated as empty.
  Json transcript = (*interview)["transcript"].is_array() ? (*interview)["transcript"] : Json::array();
  const std::string text = trim(answer_text.value_or(""));
  auto& services = ai_services(ctx);

  Json out = Json::object();
  // An empty answer on an empty transcript falls through, so the interviewer opens the interview.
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
    with_answer.push_back(Json{{"role", "user"}, {"content", text}});
    // Fails when another request changed the transcript or finished the interview after it was
    // read.
    if (!replace_transcript(ctx, user, id, transcript, with_answer))
      return std::unexpected(ApiError::conflict("上一轮回复尚未完成，请稍后再试"));
    transcript = std::move(with_answer);
  }

  ai::InterviewTurnInput input;
  {
    auto db = ctx.db->connection();
    // When the interview has no integer job id or the job is gone, the title and company saved on
    // the interview stand in for it.
    if ((*interview)["job"].is_number_integer())
      if (auto job = find_job(db, user, (*interview)["job"].get<std::int64_t>())) input.job = *job;
    if (!input.job.is_object())
      input.job = Json{{"title", (*interview)["job_title"]}, {"company", (*interview)["job_company"]}};
    input.resume = latest_resume(db, user).value_or(Json());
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
  // This write compares against the transcript that already holds the answer. If another turn
  // wrote in between, the interviewer's text is not stored and this turn's usage is not recorded.
  if (!replace_transcript(ctx, user, id, transcript, with_turn))
    return std::unexpected(ApiError::conflict("上一轮回复尚未完成，请稍后再试"));
  // Usage is recorded only after the turn is stored.
  record_ai_usage(ctx.db->connection(), user, ai::feature_source::kInterviewChat, turn->tokens, ctx.now());

  std::string audio;
  // Text interviews play nothing, so they get no speech.
  if ((*interview)["interview_type"] != "text") {
    auto speech = services.speech.synthesize(content);
    // A speech failure is only logged; the audio stays an empty string and the text turn is still
    // returned.
    if (speech) audio = base64_encode(speech->bytes);
    else std::cerr << "面试官语音合成失败：" << speech.error() << std::endl;  // the turn goes on without sound
  }
  out["transcript"] = std::move(with_turn);
  out["audio_base64"] = std::move(audio);
  out["audio_mime"] = "audio/mpeg";
  return out;
}

// The 44 bytes are the size of a canonical PCM WAV header; "RIFF" must sit at offset 0 and "WAVE"
// at offset 8.
bool looks_like_wav(const std::string& bytes) {
  return bytes.size() >= 44 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
}

std::expected<Json, ApiError> transcribe(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto interview = open_interview(ctx, req, user);
  if (!interview) return std::unexpected(interview.error());
  // The raised body limit lets a recording of the size named above through; the field has the same
  // limit.
  auto body = parse_json_object(req, kAudioBodyLimit);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto encoded = f.required_text("audio_base64", "录音", "录音内容为空，请按住按钮说话后再松开", kAudioBodyLimit);
  if (!f.ok()) return std::unexpected(f.error());
  auto wav = base64_decode(*encoded);
  // Undecodable Base64 and non-WAV bytes are rejected before any engine call.
  if (!wav || !looks_like_wav(*wav)) return std::unexpected(ApiError::field("audio_base64", "录音数据格式不正确，请重新录制"));

  // Transcription is billed under the same feature source as interviewer turns.
  return charged_answer(ctx, user, ai::feature_source::kInterviewChat, ai_services(ctx).engine->transcribe(*wav));
}

}  // namespace

void register_ai_interviews_routes(httplib::Server& server, AppContext& ctx) {
  server.Post(api_path(R"(interviews/(\d+)/reply/)"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, reply(ctx, req, user));
  }));
  server.Post(api_path(R"(interviews/(\d+)/transcribe/)"), signed_in(ctx, [&ctx](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
    answer(res, transcribe(ctx, req, user));
  }));
}

}  // namespace lumora
#endif
