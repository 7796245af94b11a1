#include "static_context.hpp"

#include "bridge_call.hpp"

namespace lumora::host {

std::expected<StaticContext, std::string> assemble_static_context() {
  StaticContext context{AppIdentity{}, WindowSettings{}, AssetStore(embedded_assets()), granted_operations()};
  if (!context.assets.find("/index.html")) return std::unexpected("the interface has no /index.html");
  return context;
}

}  // namespace lumora::host
