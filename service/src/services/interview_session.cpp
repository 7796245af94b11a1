/*
 * Carries out the steps of one running interview on a record read once by open. take_turn first
 * stores the answer, passing in the transcript it read, before the slow engine call. It then adds
 * the interviewer's reply and its token usage in one transaction and speaks the reply for non-text
 * runs. record_ is not refreshed afterwards, so each step compares against the transcript as it
 * was when the session was opened. finish merges the stored answer times into the client's copy
 * and queues the review only when this call was the one that ended the run.
 */
#include "services/interview_session.hpp"

#include <iostream>

#include "ai/feature_source.hpp"
#include "platform/base64_standard.hpp"
#include "services/ai_inputs.hpp"
#include "services/ai_services.hpp"
#include "services/interview_review.hpp"
#include "services/interviews.hpp"
#include "storage/records/interview_record.hpp"
#include "storage/records/job_record.hpp"
#include "storage/records/resume_record.hpp"
#include "storage/records/usage_record.hpp"

namespace lumora {

namespace {

// Shared by both transcript writes in take_turn, since both fail only when the stored transcript
// no longer matches the one this turn started from.
constexpr const char* kTurnRunning = "上一轮回复尚未完成，请稍后再试";

// The client's copy of the transcript carries only roles and texts; the run's counter that the
// reply stored with each answer is kept for the entries the copy still has unchanged.
void keep_answer_times(Json& sent, const Json& stored) {
  // Entries are paired by position up to the shorter list. If stored[1] is {user, "A", elapsed 40}
  // and sent[1] is {user, "A"}, sent[1] gets 40; an edited text gets no counter.
  if (!stored.is_array()) return;
  for (std::size_t i = 0; i < sent.size() && i < stored.size(); ++i) {
    const auto& before = stored[i];
    if (before.is_object() && before.contains("elapsed_seconds") && Json(before.value("role", "")) == sent[i]["role"] &&
        Json(before.value("content", "")) == sent[i]["content"])
      sent[i]["elapsed_seconds"] = before["elapsed_seconds"];
  }
}

}  // namespace

std::expected<InterviewSession, ApiError> InterviewSession::open(AppContext& ctx, std::int64_t user,
                                                                 std::optional<std::int64_t> interview_id) {
  auto db = ctx.db->connection();
  // A missing id is treated like an interview that is not the user's: 404.
  auto record = interview_id ? find_interview(db, user, *interview_id) : std::nullopt;
  if (!record) return std::unexpected(ApiError::not_found(kInterviewGone));
  return InterviewSession(ctx, user, std::move(*record));
}

// Checks the status read by open, not the current row.
std::expected<void, ApiError> InterviewSession::require_in_progress() const {
  if (record_["status"] != kInterviewInProgress)
    return std::unexpected(ApiError::conflict("本次面试已结束，请重新开始一场面试"));
  return {};
}

Json InterviewSession::stored_transcript() const {
  // A null or malformed transcript counts as empty, so the first turn starts from [].
  return record_["transcript"].is_array() ? record_["transcript"] : Json::array();
}

// The job the interview was started on, or what the interview kept of it once it is gone.
Json InterviewSession::turn_context_job() {
  // A job id that no longer resolves falls back to the title and company copied onto the
  // interview.
  if (record_["job"].is_number_integer())
    if (auto job = find_job(ctx_->db->connection(), user_, record_["job"].get<std::int64_t>())) return *job;
  return Json{{"title", record_["job_title"]}, {"company", record_["job_company"]}};
}

std::expected<TurnReply, ApiError> InterviewSession::take_turn(const TurnRequest& request,
                                                               const ai::TextPieces* pieces) {
  Json transcript = stored_transcript();
  // Only the opening turn comes without an answer; asking again changes nothing.
  if (request.answer.empty() && !transcript.empty()) return TurnReply{std::move(transcript), ""};
  if (!request.answer.empty()) {
    Json with_answer = transcript;
    Json entry{{"role", "user"}, {"content", request.answer}};
    // The review measures the speaking rate from the counter stored with each answer.
    if (request.elapsed_seconds) entry["elapsed_seconds"] = *request.elapsed_seconds;
    with_answer.push_back(std::move(entry));
    // Written at once (a turn racing on this interview is refused here), before the slow call.
    if (!replace_interview_transcript(ctx_->db->connection(), user_, id(), transcript, with_answer))
      return std::unexpected(ApiError::conflict(kTurnRunning));
    transcript = std::move(with_answer);
  }

  ai::InterviewTurnInput input;
  input.job = turn_context_job();
  // Without a resume the engine gets null rather than an error.
  input.resume = photo_free_resume(latest_resume(ctx_->db->connection(), user_)).value_or(Json());
  input.transcript = transcript;
  // Defaults when the client omits them: a 20 minute plan and a counter of 0.
  input.planned_minutes = static_cast<int>(request.planned_minutes.value_or(20));
  input.elapsed_seconds = static_cast<int>(request.elapsed_seconds.value_or(0));
  input.answer_detail = request.answer_detail;
  const auto services = ai_services(*ctx_);
  auto turn =
      pieces ? services->engine->interviewer_turn_streamed(input, *pieces) : services->engine->interviewer_turn(input);
  // The answer written above stays stored even though no reply follows.
  if (!turn) return std::unexpected(ai_failure(turn.error()));

  const std::string content = turn->data["content"].get<std::string>();
  Json with_turn = transcript;
  with_turn.push_back(Json{{"role", "assistant"}, {"content", content}});
  {
    auto db = ctx_->db->connection();
    // The reply and its token charge commit together. If the transcript changed while the model
    // ran, neither is stored and the reply is dropped.
    Transaction tx(db);
    if (!replace_interview_transcript(db, user_, id(), transcript, with_turn))
      return std::unexpected(ApiError::conflict(kTurnRunning));
    record_ai_usage(db, user_, ai::feature_source::kInterviewChat, turn->tokens, ctx_->now());
    tx.commit();
  }

  std::string audio;
  // Text interviews play nothing, so they get no speech.
  if (record_["interview_type"] != "text") {
    // A speech failure is only logged; the turn still succeeds with empty audio.
    auto speech = services->voice->speak(content);
    if (speech)
      audio = base64_encode(*speech);
    else
      std::cerr << "面试官语音合成失败：" << speech.error() << std::endl;
  }
  return TurnReply{std::move(with_turn), std::move(audio)};
}

std::expected<Json, ApiError> InterviewSession::transcribe(std::string_view wav) {
  auto heard = ai_services(*ctx_)->engine->transcribe(wav);
  if (!heard) return std::unexpected(ai_failure(heard.error()));
  // Usage is recorded only for a successful transcription.
  record_ai_usage(ctx_->db->connection(), user_, ai::feature_source::kInterviewChat, heard->tokens, ctx_->now());
  return std::move(heard->data);
}

std::expected<Json, ApiError> InterviewSession::finish(FinishRequest request) {
  // A second finish returns the stored record unchanged and queues nothing.
  if (record_["status"] != kInterviewInProgress) return record_;
  if (request.transcript) keep_answer_times(*request.transcript, record_["transcript"]);
  auto finished =
      finish_interview(ctx_->db->connection(), user_, id(), request.transcript, request.duration_seconds, ctx_->now());
  // finished_now holds only for the call that changed the status, so the review is queued once.
  if (finished.finished_now) on_interview_finished(*ctx_, user_, id());
  // Even after finishing, a record that can no longer be read is reported as gone.
  if (!finished.record) return std::unexpected(ApiError::not_found(kInterviewGone));
  return *finished.record;
}

}  // namespace lumora
