#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "app_context.hpp"
#include "storage/records/resume_record.hpp"

namespace lumora {

// Called after an uploaded resume file has been stored and its record committed (status
// "uploaded", empty parsed_text). Fills parsed_text from the file's text: a text PDF at once
// (read by a limited child process), pictures and scanned PDFs later in the background.
void on_resume_stored(AppContext& ctx, const ResumeFileRef& ref, const std::filesystem::path& file,
                      std::string_view file_type);

// Queues the recognition of a picture's or a scanned PDF's text (documents lane), which then
// replaces the placeholder; also used at start for readings that were cut short.
void read_text_later(AppContext& ctx, const ResumeFileRef& ref, std::string_view file_type);
// The recognition itself, as a background worker runs it.
void read_text_now(AppContext& ctx, const ResumeFileRef& ref, std::string_view file_type);
// The text a resume holds until its text has been recognised.
const char* picture_text_placeholder();

}  // namespace lumora
