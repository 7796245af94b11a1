#pragma once

#include <string>
#include <string_view>

#include "command_outcome.hpp"
#include "save_targets.hpp"

namespace lumora::commands {

// Writes an exported document (a review as Markdown) to the path the user chose in the save
// dialog this run, replacing the file there; the dialog asked before overwriting. Answers no
// bytes. Runs to completion on the calling (main) thread.
CommandOutcome write_export_file(const std::string& page_text, std::string_view content, SaveTargets& targets);

// Larger documents are not exports of a review.
inline constexpr std::size_t kExportSizeLimit = 20 * 1024 * 1024;

}  // namespace lumora::commands
