/*
 * Copies the bytes into a PdfDocument and loads poppler from that copy; a file that cannot be
 * loaded, or is locked, becomes a Chinese error line.
 */
#include "ai/documents/pdf_document.hpp"

namespace lumora::ai {

std::expected<PdfDocument, std::string> open_pdf(std::string_view bytes) {
  PdfDocument pdf{std::vector<char>(bytes.begin(), bytes.end()), nullptr};
  pdf.document.reset(poppler::document::load_from_raw_data(pdf.bytes.data(), static_cast<int>(pdf.bytes.size())));
  if (!pdf.document) return std::unexpected(std::string("PDF 文件无法打开，可能已损坏"));
  if (pdf.document->is_locked()) return std::unexpected(std::string("PDF 文件已加密，无法读取文字"));
  return pdf;
}

}  // namespace lumora::ai
