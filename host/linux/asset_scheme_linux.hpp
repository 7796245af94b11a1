#pragma once

#include <webkit2/webkit2.h>

#include "asset_store.hpp"

namespace lumora::host {

// Serves the private origin (lumora://app/) from the embedded asset store. Must be called
// before any web view of the context loads. The store must outlive the context.
void serve_private_origin(WebKitWebContext* context, const AssetStore& store);

}  // namespace lumora::host
