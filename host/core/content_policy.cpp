/*
 * Builds the content security policy text from the policy file stored among the assets, and can
 * widen its connect-src directive with one more source. A missing file, a failed decode or a
 * policy that ends up empty each yield the fallback.
 */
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
    // Line breaks become one space, never at the start and never doubled, and other control or
    // non-ASCII bytes are dropped: "a;\r\nb" becomes "a; b".
    if (byte == '\n' || byte == '\r') {
      if (!policy.empty() && policy.back() != ' ') policy += ' ';
    } else if (byte >= 0x20 && byte < 0x7f) {
      policy += static_cast<char>(byte);
    }
  }
  while (!policy.empty() && policy.back() == ' ') policy.pop_back();
  return policy.empty() ? std::string(kFallbackContentPolicy) : policy;
}

std::string with_connect_source(std::string_view policy, std::string_view source) {
  std::string result(policy);
  if (source.empty()) return result;
  constexpr std::string_view kDirective = "connect-src";
  std::size_t at = 0;
  while ((at = result.find(kDirective, at)) != std::string::npos) {
    // A match counts only as a whole directive name; in "xconnect-src" or "connect-src-x" it is
    // skipped and the search goes on past it.
    const bool starts = at == 0 || result[at - 1] == ' ' || result[at - 1] == ';';
    const std::size_t after = at + kDirective.size();
    if (starts && (after == result.size() || result[after] == ' ' || result[after] == ';')) {
      const std::size_t end = result.find(';', after);
      result.insert(end == std::string::npos ? result.size() : end, " " + std::string(source));
      return result;
    }
    at = after;
  }
  // A missing connect-src is appended together with 'self', so the page's own origin stays
  // allowed.
  return result + "; connect-src 'self' " + std::string(source);
}

}  // namespace lumora::host
