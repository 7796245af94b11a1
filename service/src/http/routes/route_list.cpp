#include "http/routes/routes.hpp"

namespace lumora {

// Routes are tried in registration order, one function per resource (its AI endpoints
// included); the fixed paths of each resource (such as `jobs/recognize-jd/`) never collide
// with `{id}` paths because ids are digits only.
void register_all_routes(httplib::Server& server, AppContext& ctx) {
  register_health_routes(server, ctx);
  register_auth_routes(server, ctx);
  register_jobs_routes(server, ctx);
  register_resumes_routes(server, ctx);
  register_resume_optimizations_routes(server, ctx);
  register_questions_routes(server, ctx);
  register_interviews_routes(server, ctx);
  register_notices_routes(server, ctx);
  register_feedbacks_routes(server, ctx);
  register_account_routes(server, ctx);
  register_agreements_routes(server, ctx);
  register_analyses_routes(server, ctx);
  register_media_routes(server, ctx);
}

}  // namespace lumora
