#include "ai/documents/pdf_text.hpp"

#include "ai/documents/page_layout.hpp"
#include "ai/documents/pdf_document.hpp"
#include "ai/text/utf8.hpp"

#include <poppler-page.h>

#include <memory>

namespace lumora::ai {

std::expected<std::string, std::string> pdf_text(std::string_view bytes) {
  auto pdf = open_pdf(bytes);
  if (!pdf) return std::unexpected(pdf.error());
  const auto& doc = pdf->document;
  std::string out;
  const int pages = std::min(doc->pages(), kPdfTextMaxPages);
  for (int i = 0; i < pages; ++i) {
    std::unique_ptr<poppler::page> page(doc->create_page(i));
    if (!page) continue;
    // Words with their positions, not the layout text: columns are found from where words
    // stand, which runs of padding spaces only hint at.
    std::vector<WordBox> words;
    for (const auto& box : page->text_list()) {
      const auto utf8 = box.text().to_utf8();
      const auto r = box.bbox();
      words.push_back(
          {std::string(utf8.begin(), utf8.end()), r.left(), r.top(), r.right(), r.bottom(), box.has_space_after()});
    }
    if (i > 0) out += "\n";
    out += page_text_from_words(std::move(words));
  }
  return text::trim(out);
}

}  // namespace lumora::ai
