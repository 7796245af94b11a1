#pragma once
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "app_context.hpp"

namespace lumora {

// Called after an uploaded resume file has been stored and its record committed (status
// "uploaded", empty parsed_text). Fills parsed_text and status from the file's text; slow work
// goes to ctx.background so the upload answers at once.
void on_resume_stored(AppContext& ctx, std::int64_t resume_id, const std::filesystem::path& file,
                      std::string_view file_type);

// Reads a picture resume's text in the background (documents lane) and replaces the
// placeholder with it; also used at start for pictures whose reading was cut short.
void read_picture_text_later(AppContext& ctx, std::int64_t resume_id, const std::filesystem::path& file);
// The text a picture resume holds until its text has been read.
const char* picture_text_placeholder();

}  // namespace lumora
