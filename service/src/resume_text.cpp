#include "resume_text.hpp"

#if LUMORA_HAVE_AI
#include <fstream>
#include <iostream>
#include <sstream>

#include "ai/documents/image_ocr.hpp"
#include "ai/documents/pdf_text.hpp"
#include "records/resume_record.hpp"

namespace lumora {

namespace {

// Part of the placeholder is the marker the client looks for while text is pending.
constexpr const char* kOcrPlaceholder = "图片简历等待OCR识别，请稍后刷新";
// The status stays "uploaded" whatever text is found: "completed" means the online resume was
// filled from the file (a smart fill), which only the user starts.
constexpr const char* kUploaded = "uploaded";

std::optional<std::string> read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void set_text(AppContext& ctx, std::int64_t resume_id, const std::string& text, const std::string& status,
              bool only_placeholder) {
  // A background result never overwrites text the user filled in meanwhile.
  set_resume_text(ctx.db->connection(), resume_id, text, status, ctx.now(),
                  only_placeholder ? std::optional<std::string>(kOcrPlaceholder) : std::nullopt);
}

}  // namespace

void on_resume_stored(AppContext& ctx, std::int64_t resume_id, const std::filesystem::path& file,
                      std::string_view file_type) {
  std::string kind(file_type);
  for (auto& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  if (kind == "pdf") {
    // Text PDFs read in well under a second: the upload answers with the text in place.
    auto bytes = read_file(file);
    std::expected<std::string, std::string> text(std::unexpect, "简历文件读取失败");
    // A file the PDF library cannot cope with fails this resume's text, never the upload.
    try {
      if (bytes) text = ai::pdfText(*bytes);
    } catch (const std::exception& e) {
      text = std::unexpected(std::string("PDF 文件无法读取：") + e.what());
    } catch (...) {
      text = std::unexpected(std::string("PDF 文件无法读取"));
    }
    if (!text) {
      std::cerr << "简历 " << resume_id << " 文字提取失败：" << text.error() << std::endl;
      return;
    }
    set_text(ctx, resume_id, *text, kUploaded, false);
    return;
  }

  set_text(ctx, resume_id, kOcrPlaceholder, kUploaded, false);
  read_picture_text_later(ctx, resume_id, file);
}

void read_picture_text_later(AppContext& ctx, std::int64_t resume_id, const std::filesystem::path& file) {
  ctx.background->post(BackgroundTasks::Lane::documents, [&ctx, resume_id, file] {
    auto bytes = read_file(file);
    // The file is gone when a newer upload replaced this resume; nothing is left to update.
    if (!bytes) return;
    auto text = ai::imageText(*bytes);
    if (!text) std::cerr << "简历 " << resume_id << " 图片识别失败：" << text.error() << std::endl;
    // Without text the placeholder goes, so nobody waits for a result that will not come.
    const std::string found = text ? *text : std::string();
    set_text(ctx, resume_id, found, kUploaded, true);
  });
}

const char* picture_text_placeholder() { return kOcrPlaceholder; }

}  // namespace lumora

#else

namespace lumora {

// Without the AI engine the record stays "uploaded" with no text.
void on_resume_stored(AppContext&, std::int64_t, const std::filesystem::path&, std::string_view) {}
void read_picture_text_later(AppContext&, std::int64_t, const std::filesystem::path&) {}
const char* picture_text_placeholder() { return "图片简历等待OCR识别，请稍后刷新"; }

}  // namespace lumora
#endif
