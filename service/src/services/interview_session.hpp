#pragma once
// One of the user's interviews, read on the database connection that its changes then use:
// the interviewer's turns, spoken answers and finishing the run.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "ai/ai_engine.hpp"
#include "app_context.hpp"
#include "http/api_error.hpp"
#include "storage/database.hpp"

namespace lumora {

// What the candidate sends with a turn.
struct TurnRequest {
  std::string answer;  // trimmed; empty for the opening turn
  std::optional<std::int64_t> planned_minutes;
  std::optional<std::int64_t> elapsed_seconds;  // the run's counter at this answer
  std::string answer_detail;
};

// The transcript after the interviewer's turn and its speech (empty for text runs, or when the
// voice failed: the turn goes on without sound).
struct TurnReply {
  Json transcript;
  std::string audio;
};

struct FinishRequest {
  std::optional<Json> transcript;  // the client's copy, roles and texts only
  std::optional<std::int64_t> duration_seconds;
};

class InterviewSession {
 public:
  // 404 when the interview is not the user's (or there is no id).
  static std::expected<InterviewSession, ApiError> open(AppContext& ctx, std::int64_t user,
                                                        std::optional<std::int64_t> interview_id);

  // 409 once the interview has been finished.
  std::expected<void, ApiError> require_in_progress() const;

  // Keeps the answer, asks the interviewer for the next turn, then stores that turn together with
  // the tokens it cost. The answer stays even when the interviewer fails, as the client keeps it.
  // With pieces, the turn's text goes to them as it is written; speech follows the whole turn.
  std::expected<TurnReply, ApiError> take_turn(const TurnRequest& request, const ai::TextPieces* pieces = nullptr);

  // The text of a spoken answer (a WAV file), its tokens charged to the user.
  std::expected<Json, ApiError> transcribe(std::string_view wav);

  // Ends the run and has its review written in the background. Finishing twice (the page and the
  // window guard may both try) leaves the first result; absent values keep what is stored.
  std::expected<Json, ApiError> finish(FinishRequest request);

 private:
  // Connections are taken per step, never held across a model call: a streamed turn may take a
  // minute, and the database's connections are shared by every request.
  InterviewSession(AppContext& ctx, std::int64_t user, Json record)
      : ctx_(&ctx), user_(user), record_(std::move(record)) {}

  std::int64_t id() const { return record_["id"].get<std::int64_t>(); }
  Json stored_transcript() const;
  Json turn_context_job();

  AppContext* ctx_;
  std::int64_t user_;
  Json record_;
};

}  // namespace lumora
