#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "app_identity.hpp"
#include "asset_store.hpp"

namespace lumora::host {

// Everything fixed when the program was built: identity, the window, the interface files and
// the operations the window's pages may ask for.
struct StaticContext {
  AppIdentity identity;
  WindowSettings window;
  AssetStore assets;
  std::span<const std::string_view> granted_operations;
};

// Fails when the build lacks the entry document.
std::expected<StaticContext, std::string> assemble_static_context();

}  // namespace lumora::host
