/*
 * Fills a CommandKeyBytes array from getrandom, looping because one call may return fewer bytes
 * than asked. EINTR retries, and any other error returns its message together with the errno
 * number.
 */
#include "system_random.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace lumora::host {

std::expected<CommandKeyBytes, std::string> system_random_key_bytes() {
  CommandKeyBytes bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected("getrandom: " + std::string(std::strerror(errno)) + " (os error " + std::to_string(errno) +
                             ")");
    }
    filled += static_cast<std::size_t>(got);
  }
  return bytes;
}

}  // namespace lumora::host
