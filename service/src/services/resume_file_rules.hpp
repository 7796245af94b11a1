#pragma once
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "contract_constants.hpp"

namespace lumora {

// 20 MB, as the interface and the host count it; exactly this size is accepted.
inline constexpr std::size_t kResumeMaxBytes = contract::kResumeSizeLimit;

// The same checks the client makes before upload, in the same order and with the same texts:
// size, extension (pdf/png/jpg, any case), then the file's signature. Gives the lower-case
// extension.
std::expected<std::string, std::string> check_resume_file(std::string_view file_name, std::string_view bytes);

// Last segment of a client-supplied file name (never a path), trimmed and cut to 255 characters.
std::string clean_file_name(std::string_view name);

// Text after the last "." of a name, as written; empty when there is none.
std::string file_extension(std::string_view name);

}  // namespace lumora
