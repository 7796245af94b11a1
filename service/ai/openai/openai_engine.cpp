#include "ai/openai/openai_engine.hpp"

#include "ai/offline/offline_engine.hpp"
#include "ai/openai/output_shapes.hpp"
#include "ai/openai/prompts.hpp"
#include "ai/openai/provider_client.hpp"
#include "ai/text/token_estimate.hpp"
#include "ai/text/utf8.hpp"

namespace lumora::ai {
namespace {

ProviderTimeouts timeoutsOf(const AiConfig& c) {
  return {c.timeout_seconds * 1000, std::min(c.connect_timeout_seconds, c.timeout_seconds) * 1000};
}

// Provider texts can quote the key back; it must not travel further.
std::string scrubbed(std::string message, const std::string& api_key) {
  if (api_key.size() >= 4) message = text::replaceAll(std::move(message), api_key, "***");
  return text::truncateChars(text::trim(message), 200);
}

AiError failureOf(const ProviderFailure& f, std::string_view service) {
  const std::string name(service);
  switch (f.kind) {
    case ProviderFailure::Kind::Timeout:
      return {AiError::Kind::Timeout, name + "响应超时，请稍后重试"};
    case ProviderFailure::Kind::Unreachable:
      return {AiError::Kind::Unreachable, "无法连接" + name + "，请检查服务地址配置和网络"};
    case ProviderFailure::Kind::Other:
      break;
  }
  return {AiError::Kind::Unreachable, name + "请求失败，请检查服务地址配置"};
}

AiError statusFailure(const ProviderResponse& r, const std::string& api_key, std::string_view service) {
  const std::string name(service);
  const auto body = Json::parse(r.body, nullptr, false);
  std::string detail;
  if (body.is_object()) {
    const auto& e = body.contains("error") ? body["error"] : body;
    detail = e.is_object() ? textAt(e, "message") : textOf(e);
    if (detail.empty()) detail = textAt(body, "detail");
  }
  detail = scrubbed(detail, api_key);
  const auto status = std::to_string(r.status);
  std::string message;
  if (r.status == 401 || r.status == 403)
    message = name + "拒绝了访问，请检查 API 密钥（HTTP " + status + "）";
  else if (r.status == 429)
    message = name + "请求过于频繁或额度不足，请稍后重试（HTTP 429）";
  else
    message = name + "返回错误（HTTP " + status + "）";
  if (!detail.empty()) message += "：" + detail;
  return {AiError::Kind::Provider, message};
}

// Models sometimes wrap JSON in prose or a code fence.
Json parseModelJson(const std::string& content) {
  auto parsed = Json::parse(content, nullptr, false);
  if (parsed.is_object()) return parsed;
  const auto begin = content.find('{');
  const auto end = content.rfind('}');
  if (begin == std::string::npos || end == std::string::npos || end <= begin) return Json();
  parsed = Json::parse(content.substr(begin, end - begin + 1), nullptr, false);
  return parsed.is_object() ? parsed : Json();
}

std::string endpoint(const std::string& base, const char* path) { return base + path; }

Json message(const char* role, const std::string& content) {
  Json m = Json::object();
  m["role"] = role;
  m["content"] = content;
  return m;
}

Json messagesOf(const prompts::Prompt& p) {
  Json list = Json::array();
  list.push_back(message("system", p.system));
  list.push_back(message("user", p.user));
  return list;
}

AiResult shaped(AiResult raw, Json (*shapeFn)(const Json&)) {
  if (!raw) return raw;
  raw->data = shapeFn(raw->data);
  return raw;
}

}  // namespace

AiResult transcribeWithProvider(const ProviderSettings& settings, const AiConfig& config, std::string_view wav_bytes) {
  if (!settings.configured()) return aiFailure(AiError::Kind::NotConfigured, kSpeechRecognitionNotConfigured);
  const std::vector<MultipartField> fields = {
      {"file", std::string(wav_bytes), "answer.wav", "audio/wav"},
      {"model", settings.model, "", ""},
      {"language", "zh", "", ""},
      {"response_format", "json", "", ""},
  };
  auto response = postProviderMultipart(endpoint(settings.base_url, "/audio/transcriptions"), settings.api_key, fields,
                                        timeoutsOf(config));
  if (!response) return std::unexpected(failureOf(response.error(), "语音识别服务"));
  if (response->status < 200 || response->status >= 300)
    return std::unexpected(statusFailure(*response, settings.api_key, "语音识别服务"));
  const auto body = Json::parse(response->body, nullptr, false);
  if (!body.is_object() || !body.contains("text") || !body["text"].is_string())
    return aiFailure(AiError::Kind::BadOutput, "语音识别服务返回的内容无法解析");
  Json out = Json::object();
  out["text"] = text::trim(body["text"].get<std::string>());
  // Providers bill recognition by audio length; the ledger counts tokens, so it gets the text's.
  const auto tokens = text::estimateTokens(out["text"].get<std::string>());
  return AiReply{std::move(out), tokens};
}

OpenAiEngine::OpenAiEngine(AiConfig config) : config_(std::move(config)) { initProviderHttp(); }

AiResult OpenAiEngine::chat(const Json& messages) const {
  Json body = Json::object();
  body["model"] = config_.chat.model;
  body["messages"] = messages;
  body["temperature"] = 0.4;
  body["response_format"] = Json{{"type", "json_object"}};
  auto response = postProviderJson(endpoint(config_.chat.base_url, "/chat/completions"), config_.chat.api_key,
                                   dumpJson(body), timeoutsOf(config_));
  if (!response) return std::unexpected(failureOf(response.error(), "AI 服务"));
  if (response->status < 200 || response->status >= 300)
    return std::unexpected(statusFailure(*response, config_.chat.api_key, "AI 服务"));

  const auto answer = Json::parse(response->body, nullptr, false);
  std::string content;
  if (answer.is_object() && answer.contains("choices") && answer["choices"].is_array() && !answer["choices"].empty()) {
    const auto& choice = answer["choices"][0];
    if (choice.is_object() && choice.contains("message")) content = textAt(choice["message"], "content");
  }
  Json data = parseModelJson(content);
  if (!data.is_object()) return aiFailure(AiError::Kind::BadOutput, "AI 服务返回的内容无法解析，请重试");

  std::int64_t tokens = 0;
  if (answer.contains("usage") && answer["usage"].is_object()) {
    const auto& u = answer["usage"];
    if (u.contains("total_tokens") && u["total_tokens"].is_number())
      tokens = u["total_tokens"].get<std::int64_t>();
    else
      tokens = u.value("prompt_tokens", Json(0)).get<std::int64_t>() +
               u.value("completion_tokens", Json(0)).get<std::int64_t>();
  }
  if (tokens <= 0) tokens = text::estimateTokens(dumpJson(messages)) + text::estimateTokens(content);
  return AiReply{std::move(data), tokens};
}

AiResult OpenAiEngine::recognizeJd(std::string_view jd_text) const {
  auto r = chat(messagesOf(prompts::recognizeJd(jd_text)));
  if (r) r->data = shape::jd(r->data, jd_text);
  return r;
}

AiResult OpenAiEngine::smartAnswer(const Json& job, const Json& resume, std::string_view question,
                                   const Json& history) const {
  const auto p = prompts::smartAnswer(job, resume, question);
  Json messages = Json::array();
  messages.push_back(message("system", p.system));
  if (history.is_array())
    for (const auto& h : history) {
      const auto role = textAt(h, "role") == "assistant" ? "assistant" : "user";
      messages.push_back(message(role, textAt(h, "content")));
    }
  messages.push_back(message("user", p.user));
  return shaped(chat(messages), shape::answerText);
}

AiResult OpenAiEngine::smartFill(std::string_view resume_text) const {
  return shaped(chat(messagesOf(prompts::smartFill(resume_text))), shape::smartFill);
}

AiResult OpenAiEngine::analyzeResume(std::string_view resume_text) const {
  return shape::checked(chat(messagesOf(prompts::analyzeResume(resume_text))), shape::resumeReportProblem,
                        shape::resumeReport);
}

AiResult OpenAiEngine::optimizeProfile(const Json& profile) const {
  auto r = chat(messagesOf(prompts::optimizeProfile(profile)));
  if (r) r->data = shape::sections(r->data, profile);
  return r;
}

AiResult OpenAiEngine::matchJob(const Json& job, const Json& resume) const {
  return shape::checked(chat(messagesOf(prompts::matchJob(job, resume))), shape::matchProblem, shape::match);
}

AiResult OpenAiEngine::generateQuestions(const QuestionRequest& request) const {
  auto r = chat(messagesOf(prompts::generateQuestions(request)));
  if (r) r->data = shape::questions(r->data, request.count);
  return r;
}

AiResult OpenAiEngine::answerQuestion(const Json& question, const Json& job, const Json& resume) const {
  return shaped(chat(messagesOf(prompts::answerQuestion(question, job, resume))), shape::answerText);
}

AiResult OpenAiEngine::analyzeAnswer(const Json& question, const Json& job, const Json& resume,
                                     std::string_view answer) const {
  return shaped(chat(messagesOf(prompts::analyzeAnswer(question, job, resume, answer))), shape::answerAnalysis);
}

AiResult OpenAiEngine::interviewerTurn(const InterviewTurnInput& input) const {
  auto r = shaped(chat(messagesOf(prompts::interviewer(input))), shape::interviewerTurn);
  if (r && r->data["content"].get<std::string>().empty())
    return aiFailure(AiError::Kind::BadOutput, "AI 面试官没有给出回复，请重试");
  return r;
}

AiResult OpenAiEngine::reviewInterview(const Json& job, const Json& transcript, int duration_seconds) const {
  return shaped(chat(messagesOf(prompts::reviewInterview(job, transcript, duration_seconds))), shape::review);
}

AiResult OpenAiEngine::transcribe(std::string_view wav_bytes) const {
  return transcribeWithProvider(config_.speech_recognition, config_, wav_bytes);
}

}  // namespace lumora::ai
