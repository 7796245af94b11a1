#pragma once
// Text of a PDF whose pages are pictures (a scanned resume): each page rendered and recognised.
#include <expected>
#include <string>
#include <string_view>

namespace lumora::ai {

// A scan longer than this is not a resume; the rest is left unread.
inline constexpr int kPdfScanMaxPages = 5;

// Pages joined by blank lines; a failure is one Chinese line. Slow: seconds per page.
std::expected<std::string, std::string> pdf_scan_text(std::string_view pdf_bytes);

}  // namespace lumora::ai
