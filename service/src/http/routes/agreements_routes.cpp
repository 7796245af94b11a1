#include "http/routes/route_helpers.hpp"
#include "http/routes/routes.hpp"
#include "services/agreement_texts.hpp"

namespace lumora {

// Readable before sign-in: the profile page and any visitor may open them.
void register_agreements_routes(httplib::Server& server, AppContext&) {
  server.Get(api_path(R"(agreements/([a-z]+)/)"), [](const httplib::Request& req, httplib::Response& res) {
    auto text = agreement_text(req.matches[1].str());
    if (!text) return fail(res, ApiError::not_found("协议不存在"));
    ok(res, *text);
  });
}

}  // namespace lumora
