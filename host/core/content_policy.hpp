#pragma once

#include <string_view>

#include "asset_store.hpp"

namespace lumora::host {

// The interface build writes its content security policy (which knows the service origin fixed
// at build time) to this file.
inline constexpr std::string_view kContentPolicyPath = "/content-policy.txt";

// Used when the build carries no policy: only the app's own origin.
inline constexpr std::string_view kFallbackContentPolicy =
    "default-src 'self'; object-src 'none'; frame-src 'none'; base-uri 'none'; form-action 'none'; "
    "frame-ancestors 'none'";

// The policy every response of the private origin carries: the build's, on one line, or the
// fallback.
std::string content_policy_of(const AssetStore& store);

// The policy with `source` added to its connect-src directive (one is added when missing).
std::string with_connect_source(std::string_view policy, std::string_view source);

}  // namespace lumora::host
