#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "unique_fd.hpp"

namespace lumora::host {

// An anonymous in-memory file holding `bytes`, sealed against any change of size or content,
// so whoever maps it may trust what it sees for as long as it keeps the mapping.
std::expected<UniqueFd, std::string> sealed_memfd(const char* name, std::span<const std::uint8_t> bytes);

// Reads exactly `size` bytes from `fd` at offset 0 into `data`; false on a read error or a file
// that ends sooner.
bool read_whole_file(int fd, void* data, std::size_t size);

// The whole content of such a file, read back (when the receiver did not take it).
std::expected<std::vector<std::uint8_t>, std::string> read_sealed_memfd(int fd);

}  // namespace lumora::host
