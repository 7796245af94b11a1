#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

namespace lumora::host {

// Z85 (ZeroMQ RFC 32): each group of 4 bytes, read big-endian, becomes 5 characters,
// most significant base-85 digit first. The input length must be a multiple of 4.
std::expected<std::string, std::string> z85_encode(std::span<const std::uint8_t> bytes);

}  // namespace lumora::host
