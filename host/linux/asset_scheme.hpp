#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "asset_store.hpp"
#include "transfer_stash.hpp"

namespace lumora::host {

// What the private origin (lumora://app/) serves: the embedded interface files, and command
// results waiting in the stash under their one-time tickets. Every response carries the
// content security policy.
struct PrivateOriginContent {
  const AssetStore& assets;
  std::string content_policy;
  TransferStash& transfers;
};

// Must be called before any web view of the context loads. The content must outlive the
// context.
void serve_private_origin(WebKitWebContext* context, PrivateOriginContent& content);

}  // namespace lumora::host
