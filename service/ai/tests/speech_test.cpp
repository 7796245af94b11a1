#include "ai/speech/speech_synthesizer.hpp"

#include "mpeg_frames.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace lumora::ai {
namespace {

// About a hundred characters, as a typical interviewer turn.
const std::string kTurn =
    "你好，我是今天的面试官。欢迎参加高级Java开发工程师岗位的模拟面试。请先用两分钟做一个简短的自我介绍，"
    "重点讲讲你最近一段工作中负责的系统、遇到的最大挑战，以及你是如何解决的。";

TEST(Speech, GivesMpegAudioOfPlausibleLength) {
  SpeechSynthesizer speech(true);
  auto audio = speech.synthesize(kTurn);
  ASSERT_TRUE(audio) << audio.error();
  EXPECT_EQ(audio->mime_type, "audio/mpeg");
  auto stream = testing::walk_mpeg_frames(audio->bytes);
  ASSERT_TRUE(stream) << "not MPEG audio";
  EXPECT_EQ(stream->sample_rate, 22050);
  // Read at a normal pace a hundred characters take tens of seconds, not one and not minutes.
  EXPECT_GT(audio->seconds, 10.0);
  EXPECT_LT(audio->seconds, 60.0);
  // The encoded stream is as long as the speech, give or take the encoder's few padding frames.
  EXPECT_NEAR(stream->seconds, audio->seconds, std::max(0.2, audio->seconds * 0.03));
  // 48 kbit/s mono.
  EXPECT_NEAR(static_cast<double>(audio->bytes.size()), audio->seconds * 6000.0, audio->seconds * 600.0);
}

TEST(Speech, SwitchedOffOrSilentTextGivesNoAudio) {
  EXPECT_TRUE(SpeechSynthesizer(false).synthesize(kTurn)->bytes.empty());
  EXPECT_TRUE(SpeechSynthesizer(true).synthesize("  **  \n - ")->bytes.empty());
}

TEST(Speech, ConcurrentCallsAreSerialisedAndAllSucceed) {
  SpeechSynthesizer speech(true);
  std::vector<std::thread> threads;
  std::vector<double> seconds(4, 0);
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&, i] {
      auto a = speech.synthesize("请介绍一下你自己。");
      if (a && testing::walk_mpeg_frames(a->bytes)) seconds[static_cast<std::size_t>(i)] = a->seconds;
    });
  for (auto& t : threads) t.join();
  for (double s : seconds) EXPECT_NEAR(s, seconds[0], 0.1);
  EXPECT_GT(seconds[0], 0.5);
}

TEST(Speech, ReadsTextNotMarkdown) {
  EXPECT_EQ(speakable_text("### 回答框架\n- **情境**：背景\n最后一句？"), "回答框架。情境：背景。最后一句？");
}

}  // namespace
}  // namespace lumora::ai
