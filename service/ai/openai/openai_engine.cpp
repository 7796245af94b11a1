/*
 * Runs the AI tasks against an OpenAI-compatible API. Each task turns a prompt into system and
 * user messages, posts them to /chat/completions asking for a JSON object, and reshapes the reply
 * with a shape function. complete sends one request and reads the whole body through
 * CompletionStream. complete_streamed reads a streamed reply and passes the visible text to the
 * caller piece by piece as it arrives. chat requires a JSON object in the reply, while chat_text
 * also takes plain text under the given keys. Transport and HTTP failures become AiError values
 * with user-facing messages that have the API key removed.
 */
#include "ai/openai/openai_engine.hpp"

#include "ai/offline/offline_engine.hpp"
#include "ai/openai/completion_stream.hpp"
#include "ai/openai/model_output.hpp"
#include "ai/openai/output_shapes.hpp"
#include "ai/openai/prompts.hpp"
#include "ai/openai/provider_client.hpp"
#include "ai/openai/visible_text.hpp"
#include "ai/text/token_estimate.hpp"
#include "ai/text/utf8.hpp"

namespace lumora::ai {
namespace {

// Seconds become milliseconds, and the connect and stream-gap limits are capped at the overall
// timeout: timeout 60 with connect 90 gives a connect limit of 60000.
ProviderTimeouts timeouts_of(const AiConfig& c) {
  return {c.timeout_seconds * 1000, std::min(c.connect_timeout_seconds, c.timeout_seconds) * 1000,
          std::min(c.stream_gap_seconds, c.timeout_seconds) * 1000};
}

// The members that hold the text of each free-text answer, as the shapes read them.
const std::vector<std::string> kAnswerKeys = {"answer", "content"};
// The text keys for interviewer turns, with content looked up first.
const std::vector<std::string> kTurnKeys = {"content", "question"};

constexpr const char* kUnreadable = "AI 服务返回的内容无法解析，请重试";

// Provider texts can quote the key back; it must not travel further.
std::string scrubbed(std::string message, const std::string& api_key) {
  // Keys shorter than 4 characters are left in place; the result is trimmed and cut to 200
  // characters.
  if (api_key.size() >= 4) message = text::replace_all(std::move(message), api_key, "***");
  return text::truncate_chars(text::trim(message), 200);
}

// Kind::other ends up as a generic unreachable error.
AiError failure_of(const ProviderFailure& f, std::string_view service) {
  const std::string name(service);
  switch (f.kind) {
    case ProviderFailure::Kind::timeout:
      return {AiError::Kind::timeout, name + "响应超时，请稍后重试"};
    case ProviderFailure::Kind::unreachable:
      return {AiError::Kind::unreachable, "无法连接" + name + "，请检查服务地址配置和网络"};
    case ProviderFailure::Kind::cancelled:
      return {AiError::Kind::cancelled, "已取消"};
    case ProviderFailure::Kind::other:
      break;
  }
  return {AiError::Kind::unreachable, name + "请求失败，请检查服务地址配置"};
}

// The detail comes from error.message, from error as text, or from the body itself when there is
// no error member, and falls back to a top-level "detail". For example, a 401 with
// {"error":{"message":"bad key"}} gives the access-denied message followed by "：bad key".
AiError status_failure(const ProviderResponse& r, const std::string& api_key, std::string_view service) {
  const std::string name(service);
  const auto body = Json::parse(r.body, nullptr, false);
  std::string detail;
  if (body.is_object()) {
    const auto& e = body.contains("error") ? body["error"] : body;
    detail = e.is_object() ? text_at(e, "message") : text_of(e);
    if (detail.empty()) detail = text_at(body, "detail");
  }
  detail = scrubbed(detail, api_key);
  const auto status = std::to_string(r.status);
  std::string message;
  // A Retry-After value is quoted only when it is all digits and at most 6 characters, such as
  // "30"; otherwise the generic 429 text is used.
  if (r.status == 401 || r.status == 403)
    message = name + "拒绝了访问，请检查 API 密钥（HTTP " + status + "）";
  else if (r.status == 429 && !r.retry_after.empty() &&
           r.retry_after.find_first_not_of("0123456789") == std::string::npos && r.retry_after.size() <= 6)
    message = name + "请求过于频繁或额度不足，请 " + r.retry_after + " 秒后重试（HTTP 429）";
  else if (r.status == 429)
    message = name + "请求过于频繁或额度不足，请稍后重试（HTTP 429）";
  else
    message = name + "返回错误（HTTP " + status + "）";
  if (!detail.empty()) message += "：" + detail;
  return {AiError::Kind::provider, message};
}

std::string endpoint(const std::string& base, const char* path) { return base + path; }

// The provider's count, or an estimate when it gave none.
std::int64_t charged_tokens(std::int64_t counted, const Json& messages, const std::string& content) {
  // The estimate counts the serialized request messages plus the reply content.
  if (counted > 0) return counted;
  return text::estimate_tokens(dump_json(messages)) + text::estimate_tokens(content);
}

Json message(const char* role, const std::string& content) {
  Json m = Json::object();
  m["role"] = role;
  m["content"] = content;
  return m;
}

Json messages_of(const prompts::Prompt& p) {
  Json list = Json::array();
  list.push_back(message("system", p.system));
  list.push_back(message("user", p.user));
  return list;
}

// A failed result passes through unshaped.
AiResult shaped(AiResult raw, Json (*shape_fn)(const Json&)) {
  if (!raw) return raw;
  raw->data = shape_fn(raw->data);
  return raw;
}

}  // namespace

AiResult transcribe_with_provider(const ProviderSettings& settings, const AiConfig& config,
                                  std::string_view wav_bytes) {
  if (!settings.configured()) return ai_failure(AiError::Kind::not_configured, kSpeechRecognitionNotConfigured);
  // The audio goes up as multipart form data, with Chinese as the language and a JSON response
  // requested.
  const std::vector<MultipartField> fields = {
      {"file", std::string(wav_bytes), "answer.wav", "audio/wav"},
      {"model", settings.model, "", ""},
      {"language", "zh", "", ""},
      {"response_format", "json", "", ""},
  };
  auto response = post_provider_multipart(endpoint(settings.base_url, "/audio/transcriptions"), settings.api_key,
                                          fields, timeouts_of(config));
  if (!response) return std::unexpected(failure_of(response.error(), "语音识别服务"));
  if (response->status < 200 || response->status >= 300)
    return std::unexpected(status_failure(*response, settings.api_key, "语音识别服务"));
  const auto body = Json::parse(response->body, nullptr, false);
  // The reply must be a JSON object whose "text" member is a string.
  if (!body.is_object() || !body.contains("text") || !body["text"].is_string())
    return ai_failure(AiError::Kind::bad_output, "语音识别服务返回的内容无法解析");
  Json out = Json::object();
  out["text"] = text::trim(body["text"].get<std::string>());
  // Providers bill recognition by audio length; the ledger counts tokens, so it gets the text's.
  const auto tokens = text::estimate_tokens(out["text"].get<std::string>());
  return AiReply{std::move(out), tokens};
}

// Provider HTTP is set up once for each engine, when it is built.
OpenAiEngine::OpenAiEngine(AiConfig config) : config_(std::move(config)) { init_provider_http(); }

// A json_object response format is requested even for free-text tasks; chat_text relies on
// free_text_reply to accept plain text anyway. Streamed requests ask for usage so the last chunk
// carries the token count.
Json OpenAiEngine::request_body(const Json& messages, bool stream) const {
  Json body = Json::object();
  body["model"] = config_.chat.model;
  body["messages"] = messages;
  body["temperature"] = 0.4;
  body["response_format"] = Json{{"type", "json_object"}};
  if (stream) {
    body["stream"] = true;
    body["stream_options"] = Json{{"include_usage", true}};
  }
  return body;
}

std::expected<Completion, AiError> OpenAiEngine::complete(const Json& messages) const {
  auto response = post_provider_json(endpoint(config_.chat.base_url, "/chat/completions"), config_.chat.api_key,
                                     dump_json(request_body(messages, false)), timeouts_of(config_));
  if (!response) return std::unexpected(failure_of(response.error(), "AI 服务"));
  if (response->status < 200 || response->status >= 300)
    return std::unexpected(status_failure(*response, config_.chat.api_key, "AI 服务"));
  // One buffered body goes through the same reader: event lines are parsed as a stream, and plain
  // JSON is parsed by finish_body.
  CompletionStream whole;
  whole.feed(response->body);
  whole.finish_body();
  // A reply with no finish marker or choices is rejected as unreadable.
  if (!whole.finished()) return std::unexpected(AiError{AiError::Kind::bad_output, kUnreadable});
  return Completion{whole.content(), charged_tokens(whole.tokens(), messages, whole.content())};
}

std::expected<Completion, AiError> OpenAiEngine::complete_streamed(const Json& messages,
                                                                   const std::vector<std::string>& keys,
                                                                   const TextPieces& pieces) const {
  CompletionStream stream;
  VisibleText visible(keys);
  bool received = false;
  // The amount of content already passed to `visible`, so that anything left at the end can be
  // shown.
  std::size_t fed = 0;  // content handed to `visible`
  const auto show = [&](std::string_view content) {
    fed += content.size();
    return pieces(visible.feed(content));
  };
  const ProviderBytes on_bytes = [&](std::string_view bytes) {
    // Empty byte runs still call pieces, with nothing, and return its result to the client.
    if (bytes.empty()) return pieces({});
    received = true;
    return show(stream.feed(bytes));
  };
  auto response = stream_provider_json(endpoint(config_.chat.base_url, "/chat/completions"), config_.chat.api_key,
                                       dump_json(request_body(messages, true)), timeouts_of(config_), on_bytes);
  // A cancellation is reported first. A non-timeout failure after some bytes arrived means the
  // answer broke off partway; anything else is a transport failure.
  if (!response) {
    if (response.error().kind == ProviderFailure::Kind::cancelled)
      return std::unexpected(AiError{AiError::Kind::cancelled, "已取消"});
    if (received && response.error().kind != ProviderFailure::Kind::timeout)
      return std::unexpected(AiError{AiError::Kind::unreachable, "AI 服务的回答中途断开，请重试"});
    return std::unexpected(failure_of(response.error(), "AI 服务"));
  }
  if (response->status < 200 || response->status >= 300)
    return std::unexpected(status_failure(*response, config_.chat.api_key, "AI 服务"));
  stream.finish_body();
  // An error sent inside the stream wins over any content already received.
  if (!stream.error().empty())
    return std::unexpected(
        AiError{AiError::Kind::provider, "AI 服务返回错误：" + scrubbed(stream.error(), config_.chat.api_key)});
  // A stream that ended without a finish_reason or [DONE] is treated as a broken-off answer.
  if (!stream.finished()) return std::unexpected(AiError{AiError::Kind::unreachable, "AI 服务的回答中途断开，请重试"});
  // A provider that answered whole (no events) is shown at once.
  if (stream.content().size() > fed) show(std::string_view(stream.content()).substr(fed));
  return Completion{stream.content(), charged_tokens(stream.tokens(), messages, stream.content())};
}

AiResult OpenAiEngine::chat(const Json& messages) const {
  auto completion = complete(messages);
  if (!completion) return std::unexpected(completion.error());
  // The reply may wrap its object in a fence or prose; first_json_object digs it out.
  Json data = first_json_object(completion->content);
  if (!data.is_object()) return ai_failure(AiError::Kind::bad_output, kUnreadable);
  return AiReply{std::move(data), completion->tokens};
}

AiResult OpenAiEngine::chat_text(const Json& messages, const std::vector<std::string>& keys,
                                 const TextPieces* pieces) const {
  // Streams only when a pieces callback is given.
  auto completion = pieces ? complete_streamed(messages, keys, *pieces) : complete(messages);
  if (!completion) return std::unexpected(completion.error());
  Json data = free_text_reply(completion->content, keys);
  if (!data.is_object()) return ai_failure(AiError::Kind::bad_output, kUnreadable);
  return AiReply{std::move(data), completion->tokens};
}

AiResult OpenAiEngine::recognize_jd(std::string_view jd_text) const {
  auto r = chat(messages_of(prompts::recognize_jd(jd_text)));
  // The shaped JD also gets the original text.
  if (r) r->data = shape::jd(r->data, jd_text);
  return r;
}

namespace {

// The history sits between the system prompt and the new user prompt; any role other than
// "assistant" is sent as "user".
Json smart_answer_messages(const Json& job, const Json& resume, std::string_view question, const Json& history) {
  const auto p = prompts::smart_answer(job, resume, question);
  Json messages = Json::array();
  messages.push_back(message("system", p.system));
  if (history.is_array())
    for (const auto& h : history) {
      const auto role = text_at(h, "role") == "assistant" ? "assistant" : "user";
      messages.push_back(message(role, text_at(h, "content")));
    }
  messages.push_back(message("user", p.user));
  return messages;
}

}  // namespace

AiResult OpenAiEngine::smart_answer(const Json& job, const Json& resume, std::string_view question,
                                    const Json& history) const {
  return shaped(chat_text(smart_answer_messages(job, resume, question, history), kAnswerKeys, nullptr),
                shape::answer_text);
}

AiResult OpenAiEngine::smart_answer_streamed(const Json& job, const Json& resume, std::string_view question,
                                             const Json& history, const TextPieces& pieces) const {
  return shaped(chat_text(smart_answer_messages(job, resume, question, history), kAnswerKeys, &pieces),
                shape::answer_text);
}

AiResult OpenAiEngine::smart_fill(std::string_view resume_text) const {
  return shaped(chat(messages_of(prompts::smart_fill(resume_text))), shape::smart_fill);
}

AiResult OpenAiEngine::analyze_resume(std::string_view resume_text) const {
  return shape::checked(chat(messages_of(prompts::analyze_resume(resume_text))), shape::resume_report_problem,
                        shape::resume_report);
}

AiResult OpenAiEngine::optimize_profile(const Json& profile) const {
  auto r = chat(messages_of(prompts::optimize_profile(profile)));
  if (r) r->data = shape::sections(r->data, profile);
  return r;
}

AiResult OpenAiEngine::match_job(const Json& job, const Json& resume) const {
  return shape::checked(chat(messages_of(prompts::match_job(job, resume))), shape::match_problem, shape::match);
}

AiResult OpenAiEngine::generate_questions(const QuestionRequest& request) const {
  auto r = chat(messages_of(prompts::generate_questions(request)));
  // The shaped questions are cut to the requested count.
  if (r) r->data = shape::questions(r->data, request.count);
  return r;
}

AiResult OpenAiEngine::answer_question(const Json& question, const Json& job, const Json& resume) const {
  return shaped(chat_text(messages_of(prompts::answer_question(question, job, resume)), kAnswerKeys, nullptr),
                shape::answer_text);
}

AiResult OpenAiEngine::answer_question_streamed(const Json& question, const Json& job, const Json& resume,
                                                const TextPieces& pieces) const {
  return shaped(chat_text(messages_of(prompts::answer_question(question, job, resume)), kAnswerKeys, &pieces),
                shape::answer_text);
}

AiResult OpenAiEngine::analyze_answer(const Json& question, const Json& job, const Json& resume,
                                      std::string_view answer) const {
  return shaped(chat(messages_of(prompts::analyze_answer(question, job, resume, answer))), shape::answer_analysis);
}

AiResult OpenAiEngine::interviewer_turn(const InterviewTurnInput& input) const {
  return interviewer_turn_of(input, nullptr);
}

AiResult OpenAiEngine::interviewer_turn_streamed(const InterviewTurnInput& input, const TextPieces& pieces) const {
  return interviewer_turn_of(input, &pieces);
}

AiResult OpenAiEngine::interviewer_turn_of(const InterviewTurnInput& input, const TextPieces* pieces) const {
  auto r = shaped(chat_text(messages_of(prompts::interviewer(input)), kTurnKeys, pieces), shape::interviewer_turn);
  // A turn whose shaped content is empty counts as a failed reply.
  if (r && r->data["content"].get<std::string>().empty())
    return ai_failure(AiError::Kind::bad_output, "AI 面试官没有给出回复，请重试");
  return r;
}

AiResult OpenAiEngine::review_interview(const Json& job, const Json& transcript, int duration_seconds) const {
  return shaped(chat(messages_of(prompts::review_interview(job, transcript, duration_seconds))), shape::review);
}

AiResult OpenAiEngine::transcribe(std::string_view wav_bytes) const {
  // The speech provider's own settings are used, with the timeouts of the main config.
  return transcribe_with_provider(config_.speech_recognition, config_, wav_bytes);
}

}  // namespace lumora::ai
