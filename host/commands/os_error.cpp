/*
 * Formats an operating-system error as its message followed by its numeric code.
 */
#include "os_error.hpp"

namespace lumora::commands {

std::string os_error_text(std::error_code error) {
  return error.message() + " (os error " + std::to_string(error.value()) + ")";
}

}  // namespace lumora::commands
