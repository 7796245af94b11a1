#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "asset_table.hpp"

namespace lumora::host {

struct AssetResponse {
  int status;
  std::string content_type;
  std::vector<std::uint8_t> body;
};

// The read-only store of interface files, looked up by request path of the private origin.
class AssetStore {
 public:
  explicit AssetStore(std::span<const StoredAsset> sorted_by_path);

  const StoredAsset* find(std::string_view path) const;
  // "/" and "" name the entry document; unknown paths fall back to it as well.
  const StoredAsset* resolve(std::string_view request_path) const;
  AssetResponse serve(std::string_view request_path) const;

 private:
  std::span<const StoredAsset> assets_;
};

}  // namespace lumora::host
