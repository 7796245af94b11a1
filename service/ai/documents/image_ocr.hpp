#pragma once
// Text of a PNG or JPG resume, recognised with tesseract (chi_sim+eng).
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::ai {

// Pictures above this many pixels are refused rather than decoded.
inline constexpr long long kMaxPicturePixels = 40'000'000;
// Recognition of one picture stops after this long.
inline constexpr int kOcrDeadlineMs = 60'000;

// Width × height from the picture's header, without decoding it; nothing when unreadable.
std::optional<long long> picture_pixels(std::string_view image_bytes);

// A failure is one Chinese line. Slow (about a second per page): run it off
// the request thread.
std::expected<std::string, std::string> image_text(std::string_view image_bytes);

// Text of an 8-bit grey page (a rendered scan), rows `stride` bytes apart.
std::expected<std::string, std::string> gray_text(const unsigned char* rows, int width, int height, int stride);

// Tesseract separates Chinese characters with spaces; readers do not.
std::string join_cjk_spacing(std::string_view text);

}  // namespace lumora::ai
