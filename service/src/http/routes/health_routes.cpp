#include <memory>
#include <mutex>

#include "http/routes/route_helpers.hpp"
#include "http/routes/routes.hpp"

#include "services/ai_services.hpp"

namespace lumora {

namespace {

// Whether voice answers can be transcribed: without it the client starts interviews in text.
bool transcription_configured(AppContext& ctx) {
  const auto services = ai_services(ctx);
  return services && services->config.speech_recognition.configured();
}

}  // namespace

// A route without storage: used to check the service is up and as the benchmark's baseline, so
// its answer is built once.
void register_health_routes(httplib::Server& server, AppContext& ctx) {
  struct Answer {
    std::once_flag built;
    Json body;
  };
  auto answer = std::make_shared<Answer>();
  server.Get(api_path("health/"), [&ctx, answer](const httplib::Request&, httplib::Response& res) {
    std::call_once(answer->built, [&] {
      answer->body = Json{{"status", "ok"}, {"transcription", transcription_configured(ctx)}};
    });
    ok(res, answer->body);
  });
}

}  // namespace lumora
