#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lumora::host {

// One stored file of the interface: a Brotli stream and the size it decodes to.
struct StoredAsset {
  std::string_view path;  // always begins with "/"
  std::span<const std::uint8_t> blob;
  std::size_t decoded_size;
};

// The table the asset packer generates from the interface build, sorted by path.
std::span<const StoredAsset> embedded_assets();

}  // namespace lumora::host
