#pragma once
// A PDF opened from uploaded bytes, for the readers of its text and of its pictures.
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <poppler-document.h>

namespace lumora::ai {

// poppler reads the bytes in place: they are kept beside the document and outlive it (members go
// in reverse order), and a moved vector keeps its buffer.
struct PdfDocument {
  std::vector<char> bytes;
  std::unique_ptr<poppler::document> document;
};

// A damaged or encrypted file is one Chinese line.
std::expected<PdfDocument, std::string> open_pdf(std::string_view bytes);

}  // namespace lumora::ai
