#pragma once

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <system_error>

namespace lumora::commands {

// "{system message} (os error {code})", the form every operating-system
// failure takes in a command's failure text.
std::string os_error_text(std::error_code error);

// The failure errno holds right after a C library call.
inline std::error_code last_os_error() { return {errno, std::generic_category()}; }

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace lumora::commands
