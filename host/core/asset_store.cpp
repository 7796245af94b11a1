/*
 * Serves the interface's embedded files. A path-sorted span of Brotli-compressed entries is
 * searched by binary search, and a request path is mapped to candidate stored paths that fall back
 * to the entry document. The chosen entry is then decoded into a response with its content type.
 */
#include "asset_store.hpp"

#include <algorithm>

#include "brotli_decode.hpp"
#include "content_type.hpp"

namespace lumora::host {

AssetStore::AssetStore(std::span<const StoredAsset> sorted_by_path) : assets_(sorted_by_path) {}

const StoredAsset* AssetStore::find(std::string_view path) const {
  // lower_bound needs assets_ sorted by path with this same ordering; if a path were stored twice,
  // the first would be found.
  const auto it = std::lower_bound(assets_.begin(), assets_.end(), path,
                                   [](const StoredAsset& a, std::string_view p) { return a.path < p; });
  return it != assets_.end() && it->path == path ? &*it : nullptr;
}

const StoredAsset* AssetStore::resolve(std::string_view request_path) const {
  std::string_view path = request_path;
  if (path.starts_with('/')) path.remove_prefix(1);
  if (path.empty()) path = "index.html";
  std::string base = "/";
  base.append(path);
  // For "docs" the candidates are /docs, /docs.html, /docs/index.html and then /index.html, so any
  // unknown path serves the entry document.
  for (const std::string& candidate : {base, base + ".html", base + "/index.html", std::string("/index.html")}) {
    if (const StoredAsset* asset = find(candidate)) return asset;
  }
  return nullptr;
}

AssetResponse AssetStore::serve(std::string_view request_path) const {
  const StoredAsset* asset = resolve(request_path);
  auto decoded = asset ? brotli_decode(asset->blob, asset->decoded_size)
                       : std::expected<std::vector<std::uint8_t>, std::string>(std::unexpected(""));
  // A found asset whose stream fails to decode also answers 500 with the not-found text.
  if (!decoded) {
    std::string text = "asset not found: ";
    text.append(request_path);
    return {500, "text/plain", {text.begin(), text.end()}};
  }
  return {200, std::string(content_type_for(asset->path)), std::move(*decoded)};
}

}  // namespace lumora::host
