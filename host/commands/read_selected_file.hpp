#pragma once

#include <filesystem>
#include <string>

#include "command_outcome.hpp"
#include "picked_files.hpp"

namespace lumora::commands {

// Reads a file the user chose in the open-file dialog this run and answers
// with its bytes; `page_text` is the path as the page received it. Runs to
// completion on the calling (main) thread.
CommandOutcome read_selected_file(const std::string& page_text, const PickedFiles& picked);

}  // namespace lumora::commands
