#include "ai/documents/pdf_text.hpp"

#include "ai/text/utf8.hpp"

#include <poppler-document.h>
#include <poppler-page.h>

#include <memory>

namespace lumora::ai {

std::expected<std::string, std::string> pdfText(std::string_view bytes) {
    // poppler takes a mutable buffer; keep our own copy alive for the document's lifetime.
    std::string copy(bytes);
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(copy.data(), static_cast<int>(copy.size())));
    if (!doc) return std::unexpected(std::string("PDF 文件无法打开，可能已损坏"));
    if (doc->is_locked()) return std::unexpected(std::string("PDF 文件已加密，无法读取文字"));
    std::string out;
    const int pages = std::min(doc->pages(), kPdfTextMaxPages);
    for (int i = 0; i < pages; ++i) {
        std::unique_ptr<poppler::page> page(doc->create_page(i));
        if (!page) continue;
        const auto utf8 = page->text(poppler::rectf(), poppler::page::physical_layout).to_utf8();
        if (!out.empty()) out += "\n";
        out.append(utf8.begin(), utf8.end());
    }
    // Layout text pads columns with runs of spaces; keep lines, drop the padding.
    std::string tidy;
    for (const auto& line : text::splitLines(out)) {
        std::string collapsed;
        bool space = false;
        for (char c : line) {
            if (c == ' ') {
                if (!space) collapsed += ' ';
                space = true;
            } else {
                collapsed += c;
                space = false;
            }
        }
        tidy += collapsed + "\n";
    }
    return text::trim(tidy);
}

}  // namespace lumora::ai
