/*
 * Turns an answer into MP3 speech. speakable_text strips markdown marks and quote brackets, drops
 * lines with nothing to read, ends each line with a full stop and caps the length; synthesize runs
 * espeak-ng under one process-wide mutex, collecting PCM through the synth callback into a vector
 * passed as user data, and encodes it with LAME after the lock is released. The engine is set up
 * on first use, and a failed setup is remembered so later calls fail at once.
 */
#include "ai/speech/speech_synthesizer.hpp"

#include "ai/text/utf8.hpp"

#include <espeak-ng/speak_lib.h>
#include <lame/lame.h>

#include <memory>
#include <mutex>
#include <vector>

namespace lumora::ai {
namespace {

constexpr const char* kVoice = "cmn-latn-pinyin";
constexpr std::size_t kMaxChars = 2000;

std::mutex& engine_mutex() {
  static std::mutex m;
  return m;
}

// espeak-ng calls this repeatedly while synthesising; user_data is the &pcm given to espeak_Synth,
// so samples land in that call's vector. Returning 0 lets synthesis go on.
int synth_callback(short* wav, int count, espeak_EVENT* events) {
  if (wav && count > 0 && events && events->user_data) {
    auto* samples = static_cast<std::vector<short>*>(events->user_data);
    samples->insert(samples->end(), wav, wav + count);
  }
  return 0;
}

// Called with the mutex held. Returns the sample rate, or 0 when espeak-ng is unusable.
int ensure_engine() {
  // -1 not tried yet, 0 unusable, otherwise the sample rate; read and written only under
  // engine_mutex.
  static int rate = -1;
  if (rate != -1) return rate;
  const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
  // A missing voice counts as unusable too, and stays so for the life of the process.
  if (r <= 0 || espeak_SetVoiceByName(kVoice) != EE_OK) {
    rate = 0;
    return rate;
  }
  espeak_SetSynthCallback(synth_callback);
  rate = r;
  return rate;
}

struct LameDeleter {
  void operator()(lame_global_flags* f) const { lame_close(f); }
};

std::expected<std::string, std::string> encode_mp3(const std::vector<short>& pcm, int rate) {
  std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
  if (!lame) return std::unexpected(std::string("语音编码器初始化失败"));
  lame_set_num_channels(lame.get(), 1);
  lame_set_in_samplerate(lame.get(), rate);
  lame_set_out_samplerate(lame.get(), rate);
  lame_set_mode(lame.get(), MONO);
  lame_set_brate(lame.get(), 48);
  lame_set_quality(lame.get(), 7);  // speech needs no slower psychoacoustics
  if (lame_init_params(lame.get()) < 0) return std::unexpected(std::string("语音编码器参数无效"));
  // LAME's worst-case size, 1.25 × samples + 7200 bytes: 16000 samples give a 27200-byte buffer.
  std::string out(pcm.size() * 5 / 4 + 7200, '\0');
  auto* buffer = reinterpret_cast<unsigned char*>(out.data());
  // nullptr for the right channel: mono input.
  const int written = lame_encode_buffer(lame.get(), pcm.data(), nullptr, static_cast<int>(pcm.size()), buffer,
                                         static_cast<int>(out.size()));
  if (written < 0) return std::unexpected(std::string("语音编码失败"));
  // The final frames go after the encoded bytes, into what is left of the buffer.
  const int flushed = lame_encode_flush(lame.get(), buffer + written, static_cast<int>(out.size()) - written);
  if (flushed < 0) return std::unexpected(std::string("语音编码失败"));
  out.resize(static_cast<std::size_t>(written + flushed));
  return out;
}

}  // namespace

std::string speakable_text(std::string_view input) {
  std::string out;
  for (const auto& raw : text::split_lines(input)) {
    std::string line = raw;
    for (std::string_view mark : {"**", "###", "##", "#", "`", "“", "”", "「", "」", "《", "》"})
      line = text::replace_all(line, mark, "");
    // A list bullet "- " or "* " is removed only at the start of the line; "**" is already gone,
    // so bold text is not mistaken for a bullet.
    if (line.rfind("- ", 0) == 0 || line.rfind("* ", 0) == 0) line.erase(0, 2);
    line = text::trim(line);
    const auto measured = text::measure(line);
    // Skipping lines with nothing to read also means `cps` below is never empty.
    if (measured.cjk_chars + measured.ascii_words + measured.numbers == 0) continue;  // marks only
    out += line;
    // A pause between lines, as a reader would make.
    const auto cps = text::decode(line);
    const char32_t last = cps.back();
    // E.g. "你好" becomes "你好。"; a line already ending in "!" stays as it is.
    if (last != U'。' && last != U'？' && last != U'！' && last != U'.' && last != U'?' && last != U'!') out += "。";
  }
  return text::truncate_chars(out, kMaxChars);
}

std::expected<SpeechAudio, std::string> SpeechSynthesizer::synthesize(std::string_view input) const {
  SpeechAudio audio;
  // Disabled or nothing to say: empty audio, not an error.
  if (!enabled_) return audio;
  const auto speakable = speakable_text(input);
  if (speakable.empty()) return audio;

  std::vector<short> pcm;
  int rate = 0;
  {
    std::lock_guard lock(engine_mutex());
    rate = ensure_engine();
    if (rate == 0) return std::unexpected(std::string("语音合成引擎不可用（espeak-ng 的 cmn-latn-pinyin 语音）"));
    const auto status =
        espeak_Synth(speakable.c_str(), speakable.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &pcm);
    if (status != EE_OK) return std::unexpected(std::string("语音合成失败"));
  }
  // The lock is already released, so encoding does not hold up other synthesis.
  if (pcm.empty()) return audio;
  auto mp3 = encode_mp3(pcm, rate);
  if (!mp3) return std::unexpected(mp3.error());
  audio.bytes = std::move(*mp3);
  // E.g. 44100 samples at 22050 Hz give 2.0 seconds.
  audio.seconds = static_cast<double>(pcm.size()) / rate;
  return audio;
}

}  // namespace lumora::ai
