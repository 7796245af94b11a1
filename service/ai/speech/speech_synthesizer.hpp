#pragma once
// The interviewer's voice: espeak-ng (voice cmn-latn-pinyin, correct Mandarin
// tones) rendered to PCM and encoded as MP3 with libmp3lame. espeak-ng keeps
// global state, so synthesis is serialised process-wide.
#include <expected>
#include <string>
#include <string_view>

namespace lumora::ai {

struct SpeechAudio {
  std::string bytes;  // empty when speech is switched off or the text says nothing
  std::string mime_type = "audio/mpeg";
  double seconds = 0;
};

class SpeechSynthesizer {
 public:
  explicit SpeechSynthesizer(bool enabled) : enabled_(enabled) {}

  bool enabled() const { return enabled_; }

  // A failure is one Chinese line; callers carry on without audio.
  std::expected<SpeechAudio, std::string> synthesize(std::string_view text) const;

 private:
  bool enabled_;
};

// The text as it should be read aloud: markdown marks and symbols removed.
std::string speakable_text(std::string_view text);

}  // namespace lumora::ai
