#pragma once
// Where the AI engine gets its provider settings: `ai.json` in the service's
// data directory, overridden by environment variables. Nothing configured
// means the offline engine.
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "ai/json.hpp"

namespace lumora::ai {

struct ProviderSettings {
  std::string base_url;  // up to and including /v1 (or the provider's equivalent)
  std::string api_key;
  std::string model;
  bool configured() const { return !base_url.empty(); }
};

struct AiConfig {
  ProviderSettings chat;
  ProviderSettings speech_recognition;  // address and key fall back to the chat settings; model to whisper-1
  long timeout_seconds = 60;
  long connect_timeout_seconds = 10;
  // A streamed answer fails when the provider stays silent this long between two pieces.
  long stream_gap_seconds = 30;
  bool speech_enabled = true;  // interviewer speech synthesis

  // One line for the start-up log; the key is never part of it.
  std::string describe() const;
};

using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> process_env(const char* name);

inline constexpr const char* kAiConfigFileName = "ai.json";
// The transcription model when none is named (what OpenAI-compatible servers call theirs).
inline constexpr const char* kDefaultTranscriptionModel = "whisper-1";

// `settings` is the "ai" member of the service's configuration file; ai.json in the data
// directory (the older place) overrides it member by member, the environment overrides both.
// A file that exists but cannot be read as JSON is an error (one Chinese line); a missing file
// is not.
std::expected<AiConfig, std::string> load_ai_config(const std::filesystem::path& data_dir,
                                                    const EnvLookup& env = process_env,
                                                    const Json& settings = Json::object());

}  // namespace lumora::ai
