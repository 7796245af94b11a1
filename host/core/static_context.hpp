#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "app_identity.hpp"
#include "asset_store.hpp"

namespace lumora::host {

// Everything fixed when the program was built: identity, the window and the interface files.
// The operations the window's pages may ask for are checked by check_bridge_call.
struct StaticContext {
  AppIdentity identity;
  WindowSettings window;
  AssetStore assets;
};

// Fails when the build lacks the entry document.
std::expected<StaticContext, std::string> assemble_static_context();

}  // namespace lumora::host
