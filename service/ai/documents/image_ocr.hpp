#pragma once
// Text of a PNG or JPG resume, recognised with tesseract (chi_sim+eng).
#include <expected>
#include <string>
#include <string_view>

namespace lumora::ai {

// A failure is one Chinese line. Slow (about a second per page): run it off
// the request thread.
std::expected<std::string, std::string> imageText(std::string_view image_bytes);

// Tesseract separates Chinese characters with spaces; readers do not.
std::string joinCjkSpacing(std::string_view text);

}  // namespace lumora::ai
