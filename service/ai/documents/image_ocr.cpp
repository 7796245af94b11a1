/*
 * Recognises text in pictures with Tesseract on Leptonica pixmaps. image_text checks the header's
 * pixel count, then decodes PNG or JPG bytes. gray_text copies an 8-bit grey buffer row by row
 * into a new pixmap. Both hand the pixmap to recognise, which runs under one process-wide mutex
 * with a deadline and cleans each output line with join_cjk_spacing. Every failure is one Chinese
 * line for the user.
 */
#include "ai/documents/image_ocr.hpp"

#include "ai/text/utf8.hpp"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>

#include <memory>
#include <mutex>
#include <optional>

namespace lumora::ai {
namespace {

struct PixDeleter {
  // pixDestroy takes the pointer's address and nulls it, so the deleter passes its local copy.
  void operator()(Pix* p) const { pixDestroy(&p); }
};
struct TextDeleter {
  // GetUTF8Text returns an array made with new[], so it is freed with delete[].
  void operator()(char* t) const { delete[] t; }
};
struct ApiDeleter {
  void operator()(tesseract::TessBaseAPI* api) const {
    // End releases the engine's loaded models before the object itself is deleted.
    api->End();
    delete api;
  }
};

// One recognition at a time: each holds the Chinese model (tens of MB) and a core.
std::mutex& ocr_mutex() {
  // A function-local static is created once, thread-safely, on first use.
  static std::mutex m;
  return m;
}

bool cjk_or_punct(char32_t c) {
  // Besides CJK ideographs, this accepts the CJK symbols block (U+3000–U+303F) and fullwidth forms
  // (U+FF00–U+FFEF), so spaces beside full-width commas are removed too.
  return text::is_cjk(c) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Tesseract on decoded pixels; the text with the spacing it puts between Chinese characters removed.
std::expected<std::string, std::string> recognise(Pix* pix) {
  std::lock_guard lock(ocr_mutex());
  std::unique_ptr<tesseract::TessBaseAPI, ApiDeleter> api(new tesseract::TessBaseAPI());
  // A nonzero result means the language data could not be loaded, so the engine cannot be used.
  if (api->Init(nullptr, "chi_sim+eng", tesseract::OEM_LSTM_ONLY) != 0)
    return std::unexpected(std::string("文字识别引擎不可用（缺少 chi_sim 语言数据）"));
  api->SetPageSegMode(tesseract::PSM_AUTO);
  api->SetImage(pix);
  // A picture that keeps the recogniser busy this long is not a readable resume.
  tesseract::ETEXT_DESC monitor;
  monitor.set_deadline_msecs(kOcrDeadlineMs);
  // A nonzero result covers both the deadline running out and a failed recognition.
  if (api->Recognize(&monitor) != 0) return std::unexpected(std::string("图片文字识别超时或失败，请上传更清晰的图片"));
  std::unique_ptr<char, TextDeleter> raw(api->GetUTF8Text());
  if (!raw) return std::unexpected(std::string("图片文字识别失败"));
  std::string tidy;
  // Each line is joined on its own, so the newline between lines survives even between Chinese
  // characters.
  for (const auto& line : text::split_lines(raw.get())) tidy += join_cjk_spacing(line) + "\n";
  return text::trim(tidy);
}

}  // namespace

std::string join_cjk_spacing(std::string_view input) {
  const auto cps = text::decode(input);
  std::u32string out;
  for (std::size_t i = 0; i < cps.size(); ++i) {
    // A run of spaces is dropped only when the character before it and the first one after it are
    // both CJK or punctuation: "中 文" becomes "中文", while "中 A" keeps its space.
    if (cps[i] == U' ' && !out.empty() && cjk_or_punct(out.back())) {
      std::size_t j = i;
      while (j < cps.size() && cps[j] == U' ') ++j;
      if (j < cps.size() && cjk_or_punct(cps[j])) {
        // Setting i to j - 1 lets the loop's ++i land on the character after the spaces, which the
        // next pass pushes.
        i = j - 1;
        continue;
      }
    }
    out.push_back(cps[i]);
  }
  return text::encode(out);
}

std::optional<long long> picture_pixels(std::string_view bytes) {
  l_int32 format = 0, w = 0, h = 0, bps = 0, spp = 0, cmap = 0;
  if (pixReadHeaderMem(reinterpret_cast<const l_uint8*>(bytes.data()), bytes.size(), &format, &w, &h, &bps, &spp,
                       &cmap) != 0 ||
      w <= 0 || h <= 0)
    return std::nullopt;
  // Widened before multiplying: 50000 × 50000 = 2.5e9 would overflow l_int32 but fits long long.
  return static_cast<long long>(w) * h;
}

std::expected<std::string, std::string> image_text(std::string_view bytes) {
  // The size is read from the header before decoding: a small file can declare a picture
  // whose pixels would take gigabytes.
  const auto pixels = picture_pixels(bytes);
  if (!pixels) return std::unexpected(std::string("图片无法读取，请上传清晰的 PNG 或 JPG 文件"));
  // The limit is checked before pixReadMem, so an oversized picture is never decoded.
  if (*pixels > kMaxPicturePixels) return std::unexpected(std::string("图片尺寸过大，请上传 4000 万像素以内的图片"));
  std::unique_ptr<Pix, PixDeleter> pix(pixReadMem(reinterpret_cast<const l_uint8*>(bytes.data()), bytes.size()));
  if (!pix) return std::unexpected(std::string("图片无法读取，请上传清晰的 PNG 或 JPG 文件"));

  return recognise(pix.get());
}

std::expected<std::string, std::string> gray_text(const unsigned char* rows, int width, int height, int stride) {
  // Checked before pixCreate, so an oversized page is refused without allocating, and the product
  // is widened as in picture_pixels.
  if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > kMaxPicturePixels)
    return std::unexpected(std::string("页面尺寸过大，无法识别文字"));
  std::unique_ptr<Pix, PixDeleter> pix(pixCreate(width, height, 8));
  if (!pix) return std::unexpected(std::string("页面无法识别文字"));
  for (int y = 0; y < height; ++y) {
    // Leptonica rows lie wpl 32-bit words apart, which may be more than width bytes because of
    // padding.
    l_uint32* line = pixGetData(pix.get()) + static_cast<std::ptrdiff_t>(y) * pixGetWpl(pix.get());
    // Source rows are stride bytes apart, which may also exceed width.
    const unsigned char* source = rows + static_cast<std::ptrdiff_t>(y) * stride;
    // SET_DATA_BYTE follows Leptonica's byte order within each 32-bit word, so a plain memcpy of
    // the row would scramble pixels on little-endian machines.
    for (int x = 0; x < width; ++x) SET_DATA_BYTE(line, x, source[x]);
  }
  return recognise(pix.get());
}

}  // namespace lumora::ai
