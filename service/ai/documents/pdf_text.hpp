#pragma once
// Text of an uploaded PDF resume, read with poppler.
#include <expected>
#include <string>
#include <string_view>

namespace lumora::ai {

inline constexpr int kPdfTextMaxPages = 30;

// Pages joined by line feeds; a failure is one Chinese line.
std::expected<std::string, std::string> pdf_text(std::string_view pdf_bytes);

}  // namespace lumora::ai
