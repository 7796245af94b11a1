#pragma once
// A resume file sent by the user: checked as the client checks it, stored in place of the
// user's earlier file, and its text read (text PDFs at once, pictures in the background).
#include <cstdint>
#include <expected>
#include <string>

#include "app_context.hpp"
#include "http/api_error.hpp"

namespace lumora {

struct ResumeUpload {
  std::string name;       // a clean file name, never empty
  std::string file_type;  // as the client names it; empty takes the name's extension
  std::string content;
};

// The stored resume record.
std::expected<Json, ApiError> store_resume_upload(AppContext& ctx, std::int64_t user, const ResumeUpload& upload);

}  // namespace lumora
