/*
 * Builds the AI engine's configuration in three layers: the "ai" settings object, then the members
 * of ai.json copied over it, then environment variables, read field by field through pick. The
 * chat provider is validated first. Speech recognition then borrows the chat address and key when
 * it has none of its own. The three timeouts are parsed and range-checked, and speech is switched
 * by the environment or by a boolean file member. Any failure is one Chinese line in
 * std::unexpected.
 */
#include "ai/ai_config.hpp"

#include "ai/json.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <tuple>

namespace lumora::ai {

std::optional<std::string> process_env(const char* name) {
  const char* v = std::getenv(name);
  // An empty variable counts as unset, so exporting NAME= lets the file value through.
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

namespace {

std::string without_trailing_slashes(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

bool switched_off(const std::string& v) {
  // Only the listed spellings switch speech off; "Off" or "FALSE" leave it on.
  return v == "0" || v == "off" || v == "false" || v == "no" || v == "OFF" || v == "False";
}

}  // namespace

std::string AiConfig::describe() const {
  if (!chat.configured()) {
    std::string line = "AI 引擎：离线规则引擎";
    line += speech_recognition.configured() ? "；语音识别：" + speech_recognition.base_url : "；语音识别：未配置";
    return line + (speech_enabled ? "；面试官语音：开启" : "；面试官语音：关闭");
  }
  return "AI 引擎：OpenAI 兼容接口 " + chat.base_url + "，模型 " + chat.model + "，密钥" +
         (chat.api_key.empty() ? "未设置" : "已设置") + "；语音识别：" + speech_recognition.base_url + "（" +
         speech_recognition.model + "）" + (speech_enabled ? "；面试官语音：开启" : "；面试官语音：关闭");
}

std::expected<AiConfig, std::string> load_ai_config(const std::filesystem::path& data_dir, const EnvLookup& env,
                                                    const Json& settings) {
  AiConfig config;
  // A settings value that is not an object is treated as empty rather than rejected.
  Json file = settings.is_object() ? settings : Json::object();
  const auto path = data_dir / kAiConfigFileName;
  std::error_code ec;
  // The error_code overload does not throw; a failed check counts as no file.
  if (std::filesystem::exists(path, ec)) {
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Parsing with exceptions off gives a discarded value on bad JSON, which then fails is_object.
    const Json legacy = Json::parse(buffer.str(), nullptr, false);
    if (!legacy.is_object()) return std::unexpected("AI 配置文件 " + path.string() + " 不是有效的 JSON 对象");
    // Only top-level members are replaced, so a nested object in ai.json overwrites the settings
    // one whole.
    for (const auto& [key, value] : legacy.items()) file[key] = value;
  }
  auto pick = [&](const char* env_name, const char* key) -> std::string {
    // An environment value always beats the file, even one equal to the default.
    if (auto v = env(env_name)) return *v;
    return text_at(file, key);
  };
  config.chat.base_url = without_trailing_slashes(pick("LUMORA_AI_BASE_URL", "base_url"));
  config.chat.api_key = pick("LUMORA_AI_API_KEY", "api_key");
  config.chat.model = pick("LUMORA_AI_MODEL", "model");
  config.speech_recognition.base_url = without_trailing_slashes(pick("LUMORA_ASR_BASE_URL", "asr_base_url"));
  config.speech_recognition.api_key = pick("LUMORA_ASR_API_KEY", "asr_api_key");
  config.speech_recognition.model = pick("LUMORA_ASR_MODEL", "asr_model");

  // An address without a model is an error, while a missing key is not.
  if (config.chat.configured() && config.chat.model.empty())
    return std::unexpected(std::string("AI 服务已配置地址但缺少模型名称（LUMORA_AI_MODEL 或 ai.json 的 model）"));
  // Speech recognition reaches the chat provider unless it has an address of its own. Its model
  // never falls back to the chat model: a chat model cannot transcribe.
  auto& asr = config.speech_recognition;
  if (asr.base_url.empty()) asr.base_url = config.chat.base_url;
  if (asr.api_key.empty()) asr.api_key = config.chat.api_key;
  if (asr.model.empty()) asr.model = kDefaultTranscriptionModel;

  // seconds points into config, so a valid value overwrites the default in place, and missing text
  // keeps the default.
  for (auto [seconds, env_name, key] :
       {std::tuple{&config.timeout_seconds, "LUMORA_AI_TIMEOUT_SECONDS", "timeout_seconds"},
        std::tuple{&config.connect_timeout_seconds, "LUMORA_AI_CONNECT_TIMEOUT_SECONDS", "connect_timeout_seconds"},
        std::tuple{&config.stream_gap_seconds, "LUMORA_AI_STREAM_GAP_SECONDS", "stream_gap_seconds"}}) {
    const auto text = pick(env_name, key);
    if (text.empty()) continue;
    try {
      std::size_t used = 0;
      const long value = std::stol(text, &used);
      // "90s" uses 2 of 3 characters and "0" is below the range; both throw into the catch, which
      // also takes stol's own exceptions for text such as "abc".
      if (used != text.size() || value < 1 || value > 3600) throw std::out_of_range(text);
      *seconds = value;
    } catch (...) {
      return std::unexpected("AI 超时设置不是有效的秒数（1–3600）：" + text);
    }
  }
  // The file member counts only when it is a boolean; otherwise speech_enabled keeps its default.
  if (auto v = env("LUMORA_SPEECH"))
    config.speech_enabled = !switched_off(*v);
  else if (file.contains("speech") && file["speech"].is_boolean())
    config.speech_enabled = file["speech"].get<bool>();
  return config;
}

}  // namespace lumora::ai
