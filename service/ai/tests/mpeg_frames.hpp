/*
 * Checks that bytes are MPEG layer III audio by jumping from frame header to frame header, each
 * jump being the frame length derived from that header's version, bitrate, sample rate and padding
 * bit. Any lost sync, reserved field or change of sample rate rejects the whole input; otherwise
 * MpegStream holds the frame count, rate and seconds.
 */
#pragma once
// Walks MPEG audio frame headers: proves a byte string is MPEG audio and gives its length.
#include <cstdint>
#include <optional>
#include <string_view>

namespace lumora::ai::testing {

struct MpegStream {
  int frames = 0;
  int sample_rate = 0;
  double seconds = 0;
};

inline std::optional<MpegStream> walk_mpeg_frames(std::string_view bytes) {
  static const int kBitratesV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static const int kBitratesV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
  MpegStream s;
  std::size_t pos = 0;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  // Fewer than four trailing bytes end the walk, and a last frame that runs past the end is still
  // counted.
  while (pos + 4 <= bytes.size()) {
    if (b[pos] != 0xFF || (b[pos + 1] & 0xE0) != 0xE0) return std::nullopt;  // lost sync: not MPEG
    const int version = (b[pos + 1] >> 3) & 3;                               // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (b[pos + 1] >> 1) & 3;                                 // 1: layer III
    const int bitrate_index = b[pos + 2] >> 4;
    const int rate_index = (b[pos + 2] >> 2) & 3;
    const int padding = (b[pos + 2] >> 1) & 1;
    if (version == 1 || layer != 1 || rate_index == 3 || bitrate_index == 0 || bitrate_index == 15) return std::nullopt;
    static const int kRates[3] = {44100, 48000, 32000};
    const int divisor = version == 3 ? 1 : version == 2 ? 2 : 4;
    const int rate = kRates[rate_index] / divisor;
    const int kbps = (version == 3 ? kBitratesV1 : kBitratesV2)[bitrate_index];
    const int samples = version == 3 ? 1152 : 576;
    // MPEG-1 at 128 kbps and 44100 Hz: 1152 / 8 × 128 × 1000 / 44100 = 417 bytes, plus one if
    // padded.
    const int length = samples / 8 * kbps * 1000 / rate + padding;
    if (s.sample_rate && s.sample_rate != rate) return std::nullopt;
    s.sample_rate = rate;
    ++s.frames;
    s.seconds += static_cast<double>(samples) / rate;
    pos += static_cast<std::size_t>(length);
  }
  if (s.frames == 0) return std::nullopt;
  return s;
}

}  // namespace lumora::ai::testing
