#include "ai/documents/pdf_scan.hpp"

#include "ai/documents/image_ocr.hpp"
#include "ai/documents/pdf_document.hpp"
#include "ai/text/utf8.hpp"

#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <memory>

namespace lumora::ai {

namespace {
// Body text comes out about 22 pixels high, which the recogniser reads best; rendering finer
// enlarges the scan's own blur (200 and 300 dpi read fewer facts off the same scan).
constexpr double kScanDpi = 150.0;
}  // namespace

std::expected<std::string, std::string> pdf_scan_text(std::string_view bytes) {
  auto pdf = open_pdf(bytes);
  if (!pdf) return std::unexpected(pdf.error());
  const auto& doc = pdf->document;
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_gray8);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  std::string out;
  const int pages = std::min(doc->pages(), kPdfScanMaxPages);
  for (int i = 0; i < pages; ++i) {
    std::unique_ptr<poppler::page> page(doc->create_page(i));
    if (!page) continue;
    const auto box = page->page_rect();
    // A page declared absurdly large would render to gigabytes: scale it down to A3 or less.
    const double longest = std::max(box.width(), box.height());
    const double dpi = longest > 0 ? std::min(kScanDpi, kScanDpi * 1191.0 / longest) : kScanDpi;
    const poppler::image picture = renderer.render_page(page.get(), dpi, dpi);
    if (!picture.is_valid()) continue;
    auto text = gray_text(reinterpret_cast<const unsigned char*>(picture.const_data()), picture.width(),
                          picture.height(), picture.bytes_per_row());
    if (!text) return std::unexpected(text.error());
    if (!out.empty() && !text->empty()) out += "\n\n";
    out += *text;
  }
  return text::trim(out);
}

}  // namespace lumora::ai
