#include "routes/route_helpers.hpp"
#include "routes/routes.hpp"

namespace lumora {

// A route without storage: used to check the service is up and as the benchmark's baseline.
void register_health_routes(httplib::Server& server, AppContext&) {
  server.Get(api_path("health/"), [](const httplib::Request&, httplib::Response& res) {
    ok(res, Json{{"status", "ok"}});
  });
}

}  // namespace lumora
