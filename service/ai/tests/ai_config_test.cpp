/*
 * Tests load_ai_config against a fresh data directory, a fake environment built from a map and an
 * optional settings Json. They check the layering of settings, ai.json and environment, the
 * trimming of a trailing slash, the defaults for speech recognition, the rejection of bad
 * time-outs and how errors are reported.
 */
#include "ai/ai_config.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace lumora::ai {
namespace {

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    char pattern[] = "/tmp/lumora-ai-config-XXXXXX";
    path = ::mkdtemp(pattern);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

// The lambda keeps its own copy of the map; a name that is not in it gives nullopt, like an unset
// variable.
EnvLookup env_of(std::map<std::string, std::string> vars) {
  return [vars](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(AiConfig, NothingConfiguredMeansOfflineWithSpeech) {
  TempDir dir;
  auto c = load_ai_config(dir.path, env_of({}));
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->chat.configured());
  EXPECT_FALSE(c->speech_recognition.configured());
  // With nothing set, speech stays on.
  EXPECT_TRUE(c->speech_enabled);

  // A local recogniser alone, without a chat provider: offline interviewer, real transcription.
  auto asr = load_ai_config(dir.path, env_of({{"LUMORA_ASR_BASE_URL", "http://127.0.0.1:9000/v1/"}}));
  ASSERT_TRUE(asr) << asr.error();
  EXPECT_FALSE(asr->chat.configured());
  // The trailing slash is trimmed, and the model defaults to whisper-1.
  EXPECT_EQ(asr->speech_recognition.base_url, "http://127.0.0.1:9000/v1");
  EXPECT_EQ(asr->speech_recognition.model, "whisper-1");
}

TEST(AiConfig, FileThenEnvironmentAndRecognitionDefaultsToChatAddressAndWhisperModel) {
  TempDir dir;
  std::ofstream(dir.path / "ai.json")
      << R"({"base_url":"http://file/v1/","api_key":"file-key","model":"file-model","speech":false})";
  // ai.json supplies the address and key; the environment overrides only the model.
  auto c = load_ai_config(dir.path, env_of({{"LUMORA_AI_MODEL", "env-model"}}));
  ASSERT_TRUE(c) << c.error();
  EXPECT_EQ(c->chat.base_url, "http://file/v1");
  EXPECT_EQ(c->chat.model, "env-model");
  EXPECT_EQ(c->speech_recognition.base_url, "http://file/v1");
  EXPECT_EQ(c->speech_recognition.model, "whisper-1");  // a chat model does not transcribe
  EXPECT_FALSE(c->speech_enabled);
  EXPECT_EQ(c->describe().find("file-key"), std::string::npos);  // the key is never printed

  auto asr = load_ai_config(
      dir.path,
      env_of({{"LUMORA_ASR_BASE_URL", "http://asr/v1"}, {"LUMORA_ASR_MODEL", "whisper-x"}, {"LUMORA_SPEECH", "on"}}));
  ASSERT_TRUE(asr);
  EXPECT_EQ(asr->speech_recognition.base_url, "http://asr/v1");
  EXPECT_EQ(asr->speech_recognition.model, "whisper-x");
  // With no recognition key of its own, recognition uses the chat key from the file.
  EXPECT_EQ(asr->speech_recognition.api_key, "file-key");
  EXPECT_TRUE(asr->speech_enabled);
}

TEST(AiConfig, ServiceFileSettingsUnderDataDirFileUnderEnvironment) {
  TempDir dir;
  const Json settings = {{"base_url", "http://conf/v1"}, {"model", "conf-model"},          {"api_key", "conf-key"},
                         {"timeout_seconds", 30},        {"connect_timeout_seconds", "5"}, {"stream_gap_seconds", 120}};
  auto from_settings = load_ai_config(dir.path, env_of({}), settings);
  ASSERT_TRUE(from_settings) << from_settings.error();
  EXPECT_EQ(from_settings->chat.base_url, "http://conf/v1");
  EXPECT_EQ(from_settings->timeout_seconds, 30);
  EXPECT_EQ(from_settings->connect_timeout_seconds, 5);
  EXPECT_EQ(from_settings->stream_gap_seconds, 120);

  // The file overrides settings for the model, settings keep the address, and the environment
  // overrides both for the key.
  std::ofstream(dir.path / "ai.json") << R"({"model":"file-model"})";
  auto layered = load_ai_config(dir.path, env_of({{"LUMORA_AI_API_KEY", "env-key"}}), settings);
  ASSERT_TRUE(layered) << layered.error();
  EXPECT_EQ(layered->chat.base_url, "http://conf/v1");
  EXPECT_EQ(layered->chat.model, "file-model");
  EXPECT_EQ(layered->chat.api_key, "env-key");

  // Each is refused: zero, not a number, a trailing unit, and a value above the accepted range.
  for (const char* bad : {"0", "abc", "12s", "99999"}) {
    EXPECT_FALSE(load_ai_config(dir.path, env_of({{"LUMORA_AI_TIMEOUT_SECONDS", bad}}), settings)) << bad;
    EXPECT_FALSE(load_ai_config(dir.path, env_of({{"LUMORA_AI_STREAM_GAP_SECONDS", bad}}), settings)) << bad;
  }
}

TEST(AiConfig, BrokenSettingsAreReported) {
  TempDir dir;
  // An address without a model is an error.
  EXPECT_FALSE(load_ai_config(dir.path, env_of({{"LUMORA_AI_BASE_URL", "http://x/v1"}})));  // no model
  std::ofstream(dir.path / "ai.json") << "{not json";
  auto c = load_ai_config(dir.path, env_of({}));
  ASSERT_FALSE(c);
  // The error names the broken file.
  EXPECT_NE(c.error().find("ai.json"), std::string::npos);
}

}  // namespace
}  // namespace lumora::ai
