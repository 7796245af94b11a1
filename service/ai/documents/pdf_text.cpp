#include "ai/documents/pdf_text.hpp"

#include "ai/documents/page_layout.hpp"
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
        // Words with their positions, not the layout text: columns are found from where words
        // stand, which runs of padding spaces only hint at.
        std::vector<WordBox> words;
        for (const auto& box : page->text_list()) {
            const auto utf8 = box.text().to_utf8();
            const auto r = box.bbox();
            words.push_back({std::string(utf8.begin(), utf8.end()), r.left(), r.top(), r.right(), r.bottom(), box.has_space_after()});
        }
        if (i > 0) out += "\n";
        out += pageTextFromWords(std::move(words));
    }
    return text::trim(out);
}

}  // namespace lumora::ai
