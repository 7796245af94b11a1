/*
 * Builds the build-time context from the embedded assets, and refuses it when the store cannot
 * find "/index.html".
 */
#include "static_context.hpp"

namespace lumora::host {

std::expected<StaticContext, std::string> assemble_static_context() {
  StaticContext context{AppIdentity{}, WindowSettings{}, AssetStore(embedded_assets())};
  if (!context.assets.find("/index.html")) return std::unexpected("the interface has no /index.html");
  return context;
}

}  // namespace lumora::host
