#pragma once

#include <filesystem>

#include "command_outcome.hpp"
#include "picked_files.hpp"

namespace lumora::commands {

// Reads a file the user chose in the open-file dialog this run and answers
// with its bytes. Runs to completion on the calling (main) thread.
CommandOutcome read_selected_file(const std::filesystem::path& path, const PickedFiles& picked);

}  // namespace lumora::commands
