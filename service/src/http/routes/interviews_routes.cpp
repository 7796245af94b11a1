// Interviews: starting, the interviewer's turns (with speech), voice-answer transcription,
// finishing (the review is written in the background) and removal.
#include "ai/engine_factory.hpp"
#include "http/routes/route_helpers.hpp"
#include "http/routes/routes.hpp"
#include "platform/base64_standard.hpp"
#include "services/interview_session.hpp"
#include "services/interviews.hpp"

namespace lumora {

namespace {

// About five minutes of 16 kHz mono WAV in Base64.
constexpr std::size_t kAudioBodyLimit = 14 * 1024 * 1024;

// The only accepted interview kinds; when the type is absent, create starts a "voice" interview.
bool is_interview_type(const std::string& t) { return t == "text" || t == "voice" || t == "video"; }

// 44 bytes is the size of a canonical WAV header. Only the "RIFF" tag at offset 0 and "WAVE" at
// offset 8 are compared, and the chunk size in bytes 4 to 7 is not checked.
bool looks_like_wav(const std::string& bytes) {
  return bytes.size() >= 44 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
}

// The client's transcript: a list of {role, content} texts.
std::optional<Json> read_transcript(BodyFields& f, const Json& body) {
  auto it = body.find("transcript");
  if (it == body.end() || it->is_null()) return std::nullopt;
  // More than 2000 entries rejects the whole transcript rather than cutting it.
  if (!it->is_array() || it->size() > 2000) {
    f.add_error("transcript", "面试记录格式不正确");
    return std::nullopt;
  }
  Json clean = Json::array();
  for (const auto& entry : *it) {
    // Each entry needs a text role; content may be missing, null or text, and any other type
    // rejects the transcript.
    if (!entry.is_object() || !entry.contains("role") || !entry["role"].is_string() ||
        (entry.contains("content") && !entry["content"].is_string() && !entry["content"].is_null())) {
      f.add_error("transcript", "面试记录格式不正确");
      return std::nullopt;
    }
    // Missing or null content is stored as "", and members other than role and content are
    // dropped.
    clean.push_back(
        Json{{"role", entry["role"]},
             {"content", entry.contains("content") && entry["content"].is_string() ? entry["content"] : Json("")}});
  }
  return clean;
}

std::expected<FinishRequest, ApiError> read_finish_request(const httplib::Request& req) {
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  FinishRequest request;
  request.transcript = read_transcript(f, *body);
  // Duration is limited to 0 to 86400 seconds, one day.
  request.duration_seconds = f.integer("duration_seconds", "面试时长", 0, 24 * 3600);
  if (!f.ok()) return std::unexpected(f.error());
  return request;
}

std::expected<TurnRequest, ApiError> read_turn_request(const httplib::Request& req) {
  auto body = parse_json_object(req);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  auto answer = f.text("answer", "回答", 10000);
  TurnRequest request;
  // Planned minutes run from 1 to 600, and elapsed seconds from 0 up to one week.
  request.planned_minutes = f.integer("planned_minutes", "计划时长", 1, 600);
  request.elapsed_seconds = f.integer("elapsed_seconds", "已用时间", 0, 7 * 24 * 3600);
  auto detail = f.text("answer_detail", "回答详细程度", 20);
  if (!f.ok()) return std::unexpected(f.error());
  // The answer is trimmed, and an absent answer becomes "", so an empty answer still reaches
  // take_turn.
  request.answer = trim(answer.value_or(""));
  request.answer_detail = detail.value_or("");
  return request;
}

std::expected<std::string, ApiError> read_recording(const httplib::Request& req) {
  auto body = parse_json_object(req, kAudioBodyLimit);
  if (!body) return std::unexpected(body.error());
  BodyFields f(*body);
  // The text limit equals the body limit, so the request body limit is what caps the encoded
  // audio.
  auto encoded = f.required_text("audio_base64", "录音", "录音内容为空，请按住按钮说话后再松开", kAudioBodyLimit);
  if (!f.ok()) return std::unexpected(f.error());
  auto wav = base64_decode(*encoded);
  // A failed Base64 decode and decoded bytes without a WAV header get the same answer.
  if (!wav || !looks_like_wav(*wav))
    return std::unexpected(ApiError::field("audio_base64", "录音数据格式不正确，请重新录制"));
  return std::move(*wav);
}

std::expected<Json, ApiError> list(AppContext& ctx, const httplib::Request&, std::int64_t user) {
  return interviews_of(ctx, user);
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
  return start_interview(ctx, user, **job, type.value_or("voice"));
}

std::expected<Json, ApiError> finish(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  // The interview is opened before the body is parsed, so an unknown or foreign id gets its error
  // even when the body is malformed.
  auto interview = InterviewSession::open(ctx, user, path_id(req));
  if (!interview) return std::unexpected(interview.error());
  auto request = read_finish_request(req);
  if (!request) return std::unexpected(request.error());
  return interview->finish(std::move(*request));
}

std::expected<Json, ApiError> remove(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto id = path_id(req);
  // When path_id yields no id, the answer is the same not-found as for a missing interview.
  if (!id) return std::unexpected(ApiError::not_found(kInterviewGone));
  auto removed = remove_interview_of(ctx, user, *id);
  if (!removed) return std::unexpected(removed.error());
  // Success answers JSON null.
  return Json(nullptr);
}

std::expected<AnswerWork, ApiError> reply(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto interview = InterviewSession::open(ctx, user, path_id(req));
  if (!interview) return std::unexpected(interview.error());
  // The session must be in progress before the body is even read.
  if (auto running = interview->require_in_progress(); !running) return std::unexpected(running.error());
  auto request = read_turn_request(req);
  if (!request) return std::unexpected(request.error());
  // The session moves into a shared pointer because the returned work runs after this function
  // returns and must keep it alive.
  auto session = std::make_shared<InterviewSession>(std::move(*interview));
  return [session, request = std::move(*request)](const ai::TextPieces* pieces) -> std::expected<Json, ApiError> {
    auto turn = session->take_turn(request, pieces);
    if (!turn) return std::unexpected(turn.error());
    // The audio is always labelled audio/mpeg, whatever take_turn produced.
    return Json{{"transcript", std::move(turn->transcript)},
                {"audio_base64", std::move(turn->audio)},
                {"audio_mime", "audio/mpeg"}};
  };
}

std::expected<Json, ApiError> transcribe(AppContext& ctx, const httplib::Request& req, std::int64_t user) {
  auto interview = InterviewSession::open(ctx, user, path_id(req));
  if (!interview) return std::unexpected(interview.error());
  if (auto running = interview->require_in_progress(); !running) return std::unexpected(running.error());
  auto wav = read_recording(req);
  if (!wav) return std::unexpected(wav.error());
  return interview->transcribe(*wav);
}

}  // namespace

void register_interviews_routes(httplib::Server& server, AppContext& ctx) {
  signed_in_route(server, ctx, Verb::get, "interviews/", list);
  signed_in_route(server, ctx, Verb::post, "interviews/", create);
  signed_in_route(server, ctx, Verb::post, R"(interviews/(\d+)/finish/)", finish);
  signed_in_route(server, ctx, Verb::del, R"(interviews/(\d+)/)", remove);
  // The two speech routes exist only when engines are built in; listing, creating, finishing and
  // removing do not depend on them.
  if (!ai::engines_built_in()) return;
  signed_in_ai_stream_route(server, ctx, Verb::post, R"(interviews/(\d+)/reply/)", reply);
  signed_in_ai_route(server, ctx, Verb::post, R"(interviews/(\d+)/transcribe/)", transcribe);
}

}  // namespace lumora
