#pragma once
#include <httplib.h>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ai/ai_engine.hpp"
#include "app_context.hpp"
#include "http/api_error.hpp"
#include "http/envelope.hpp"
#include "http/json_body.hpp"

namespace lumora {

// Every route lives under this prefix; paths end with "/".
inline std::string api_path(std::string_view relative) { return "/api/app/" + std::string(relative); }

// The numeric id captured by the route's first group (nothing on overflow: answers 404).
inline std::optional<std::int64_t> path_id(const httplib::Request& req, std::size_t group = 1) {
  if (req.matches.size() <= group) return std::nullopt;
  return parse_id(req.matches[group].str());
}

inline void answer(httplib::Response& res, const std::expected<Json, ApiError>& result) {
  if (result)
    ok(res, *result);
  else
    fail(res, result.error());
}

enum class Verb { get, post, patch, put, del };

// A signed-in route's handler: parse the request, call the records or the engine, answer.
using UserAnswer = std::expected<Json, ApiError> (*)(AppContext& ctx, const httplib::Request& req, std::int64_t user);
// The same for answers kept as a rendered success body (cached lists, see ok_body_text).
using RenderedJson = std::shared_ptr<const std::string>;
using UserTextAnswer = std::expected<RenderedJson, ApiError> (*)(AppContext& ctx, const httplib::Request& req,
                                                                 std::int64_t user);

// Registers a route under api_path(relative) that runs only for a signed-in user and answers
// the handler's result in the envelope.
void signed_in_route(httplib::Server& server, AppContext& ctx, Verb verb, std::string_view relative,
                     UserAnswer handler);
void signed_in_route(httplib::Server& server, AppContext& ctx, Verb verb, std::string_view relative,
                     UserTextAnswer handler);

// The same for a route that calls the AI engine: a user with too many AI calls running gets
// 429 at once instead of tying up another request worker.
void signed_in_ai_route(httplib::Server& server, AppContext& ctx, Verb verb, std::string_view relative,
                        UserAnswer handler);

// The work behind a free-text AI answer, run once the request has been checked. With pieces it
// hands them the visible text as the engine writes it; without, it answers as a whole.
using AnswerWork = std::function<std::expected<Json, ApiError>(const ai::TextPieces* pieces)>;
using StreamableAnswer = std::expected<AnswerWork, ApiError> (*)(AppContext& ctx, const httplib::Request& req,
                                                                 std::int64_t user);

// signed_in_ai_route for a free-text answer. A request that accepts text/event-stream gets
// server-sent events: `delta` with {"text"} for each piece, then `done` with the usual envelope
// (the stored answer, or the failure). Others get the envelope as usual. Errors found while
// checking the request answer as usual in both cases.
void signed_in_ai_stream_route(httplib::Server& server, AppContext& ctx, Verb verb, std::string_view relative,
                               StreamableAnswer start);

}  // namespace lumora
