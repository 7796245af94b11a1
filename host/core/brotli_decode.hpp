#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace lumora::host {

// Decodes one complete Brotli stream whose decoded size is known in advance.
std::expected<std::vector<std::uint8_t>, std::string> brotli_decode(std::span<const std::uint8_t> stream,
                                                                    std::size_t decoded_size);

}  // namespace lumora::host
