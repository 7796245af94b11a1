#include "content_policy.hpp"

#include "brotli_decode.hpp"

namespace lumora::host {

std::string content_policy_of(const AssetStore& store) {
  const StoredAsset* asset = store.find(kContentPolicyPath);
  if (!asset) return std::string(kFallbackContentPolicy);
  auto decoded = brotli_decode(asset->blob, asset->decoded_size);
  if (!decoded) return std::string(kFallbackContentPolicy);
  std::string policy;
  // A header value is one line; anything else in the file would end the header early.
  for (const std::uint8_t byte : *decoded) {
    if (byte == '\n' || byte == '\r') {
      if (!policy.empty() && policy.back() != ' ') policy += ' ';
    } else if (byte >= 0x20 && byte < 0x7f) {
      policy += static_cast<char>(byte);
    }
  }
  while (!policy.empty() && policy.back() == ' ') policy.pop_back();
  return policy.empty() ? std::string(kFallbackContentPolicy) : policy;
}

}  // namespace lumora::host
