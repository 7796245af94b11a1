#include "resume_text.hpp"

#if LUMORA_HAVE_AI
#include <fstream>
#include <iostream>
#include <sstream>

#include "ai/documents/image_ocr.hpp"
#include "ai/documents/pdf_text.hpp"
#include "database.hpp"

namespace lumora {

namespace {

// Part of the placeholder is the marker the client looks for while text is pending.
constexpr const char* kOcrPlaceholder = "图片简历等待OCR识别，请稍后刷新";
// Below this the text is no use for smart fill; the record stays "uploaded" so the client can
// still read a PDF itself (it extracts PDF text locally).
constexpr std::size_t kUsableChars = 20;

bool usable(const std::string& text) {
  std::size_t chars = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80 && c != ' ' && c != '\n';
  return chars >= kUsableChars;
}

std::optional<std::string> read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void set_text(AppContext& ctx, std::int64_t resume_id, const std::string& text, const std::string& status,
              bool only_placeholder) {
  auto db = ctx.db->connection();
  // A background result never overwrites text the user filled in meanwhile.
  std::string sql = "UPDATE resumes SET parsed_text = ?, status = ?, updated_at = ? WHERE id = ?";
  if (only_placeholder) sql += " AND parsed_text = ?";
  auto update = db.prepare(sql);
  update.bind_all(text, status, ctx.now(), resume_id);
  if (only_placeholder) update.bind(5, kOcrPlaceholder);
  update.run();
}

}  // namespace

void on_resume_stored(AppContext& ctx, std::int64_t resume_id, const std::filesystem::path& file,
                      std::string_view file_type) {
  std::string kind(file_type);
  for (auto& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  if (kind == "pdf") {
    // Text PDFs read in well under a second: the upload answers with the text in place.
    auto bytes = read_file(file);
    std::expected<std::string, std::string> text =
        bytes ? ai::pdfText(*bytes) : std::expected<std::string, std::string>(std::unexpect, "简历文件读取失败");
    if (!text) {
      std::cerr << "简历 " << resume_id << " 文字提取失败：" << text.error() << std::endl;
      return;
    }
    set_text(ctx, resume_id, *text, usable(*text) ? "completed" : "uploaded", false);
    return;
  }

  set_text(ctx, resume_id, kOcrPlaceholder, "uploaded", false);
  ctx.background->post([&ctx, resume_id, file] {
    auto bytes = read_file(file);
    // The file is gone when a newer upload replaced this resume; nothing is left to update.
    if (!bytes) return;
    auto text = ai::imageText(*bytes);
    if (!text) std::cerr << "简历 " << resume_id << " 图片识别失败：" << text.error() << std::endl;
    // Without usable text the placeholder goes, so nobody waits for a result that will not come.
    const std::string found = text ? *text : std::string();
    set_text(ctx, resume_id, found, usable(found) ? "completed" : "uploaded", true);
  });
}

}  // namespace lumora

#else

namespace lumora {

// Without the AI engine the record stays "uploaded" with no text.
void on_resume_stored(AppContext&, std::int64_t, const std::filesystem::path&, std::string_view) {}

}  // namespace lumora
#endif
