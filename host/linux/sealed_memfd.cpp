/*
 * Builds an anonymous in-memory file filled with the given bytes and sealed against shrinking,
 * growing, writing and further sealing, and reads such files back. sealed_memfd writes with pwrite
 * at explicit offsets. read_sealed_memfd sizes its buffer from fstat and fills it through
 * read_whole_file. Both loops retry on EINTR and carry on after short transfers.
 */
#include "sealed_memfd.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace lumora::host {

namespace {

std::string os_failure(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::expected<UniqueFd, std::string> sealed_memfd(const char* name, std::span<const std::uint8_t> bytes) {
  UniqueFd fd(memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!fd) return std::unexpected(os_failure("memfd_create"));
  // Sized first, so the pages are allocated once rather than grown write by write.
  if (ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) return std::unexpected(os_failure("ftruncate"));
  std::size_t written = 0;
  // Example: for 10000 bytes, a pwrite returning 4096 leaves written at 4096, and the next call
  // writes the remaining 5904 at offset 4096.
  while (written < bytes.size()) {
    const ssize_t n = pwrite(fd.get(), bytes.data() + written, bytes.size() - written, static_cast<off_t>(written));
    if (n < 0 && errno == EINTR) continue;
    // A zero return is treated as failure, so a write that makes no progress cannot loop forever.
    if (n <= 0) return std::unexpected(os_failure("write"));
    written += static_cast<std::size_t>(n);
  }
  // F_SEAL_SEAL is added in the same call as the others, so after this no seal can be added or
  // changed.
  if (fcntl(fd.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
    return std::unexpected(os_failure("F_ADD_SEALS"));
  }
  return fd;
}

std::expected<std::vector<std::uint8_t>, std::string> read_sealed_memfd(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return std::unexpected(os_failure("fstat"));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  if (!read_whole_file(fd, bytes.data(), bytes.size())) return std::unexpected(os_failure("read"));
  return bytes;
}

bool read_whole_file(int fd, void* data, std::size_t size) {
  auto* into = static_cast<char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(fd, into + done, size - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended before size bytes were read; it fails like a read error.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace lumora::host
