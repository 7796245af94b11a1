#include "services/resume_text.hpp"

#include <iostream>

#include "platform/ascii_lower.hpp"
#include "platform/document_reader.hpp"
#include "services/background_work.hpp"
#include "storage/records/resume_record.hpp"

namespace lumora {

namespace {

// Part of the placeholder is the marker the client looks for while text is pending.
constexpr const char* kOcrPlaceholder = "图片简历等待OCR识别，请稍后刷新";
// The status stays "uploaded" whatever text is found: "completed" means the online resume was
// filled from the file (a smart fill), which only the user starts.
constexpr const char* kUploaded = "uploaded";

bool only_blank(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

void set_text(AppContext& ctx, const ResumeFileRef& ref, const std::string& text, bool only_placeholder) {
  set_resume_text(ctx.db->connection(), ref, text, kUploaded, ctx.now(),
                  only_placeholder ? std::optional<std::string>(kOcrPlaceholder) : std::nullopt);
}

}  // namespace

void on_resume_stored(AppContext& ctx, const ResumeFileRef& ref, const std::filesystem::path& file,
                      std::string_view file_type) {
  if (ascii_lower(file_type) == "pdf") {
    auto text = read_document(ctx.config.document_reader, DocumentReading::pdf_text, file);
    if (!text) {
      std::cerr << "简历 " << ref.resume_id << " 文字提取失败：" << text.error() << std::endl;
      // A file that used up the reader's limits says so; other failures leave the text empty.
      if (text.error() == kDocumentTooComplex) set_text(ctx, ref, kDocumentTooComplex, false);
      return;
    }
    if (!only_blank(*text)) {
      set_text(ctx, ref, *text, false);
      return;
    }
    // No text layer: a scan, recognised like a picture.
  }
  set_text(ctx, ref, kOcrPlaceholder, false);
  read_text_later(ctx, ref, file_type);
}

void read_text_later(AppContext& ctx, const ResumeFileRef& ref, std::string_view file_type) {
  // A newer file of the same resume replaces the request for the older one.
  queue_background_work(ctx, kResumeTextWork, ref.resume_id, ref.user_id,
                        Json{{"stored_name", ref.stored_name}, {"file_type", std::string(file_type)}}, true);
}

void read_text_now(AppContext& ctx, const ResumeFileRef& ref, std::string_view file_type) {
  const auto how = ascii_lower(file_type) == "pdf" ? DocumentReading::pdf_scan : DocumentReading::picture;
  // The file is gone when a newer upload replaced this resume; nothing is left to update.
  auto file = ctx.media.resume_path(ref.stored_name);
  std::error_code ec;
  if (!file || !std::filesystem::exists(*file, ec)) return;
  auto text = read_document(ctx.config.document_reader, how, *file);
  if (!text) std::cerr << "简历 " << ref.resume_id << " 图片识别失败：" << text.error() << std::endl;
  // Without text the placeholder goes, so nobody waits for a result that will not come.
  const std::string found = text ? *text : text.error() == kDocumentTooComplex ? kDocumentTooComplex : "";
  set_text(ctx, ref, found, true);
}

const char* picture_text_placeholder() { return kOcrPlaceholder; }

}  // namespace lumora
