/*
 * Declares one registration function per resource, plus register_all_routes, which calls them all
 * in a fixed order. Each takes the server and the shared AppContext, so the routes it adds can
 * reach the database, caches and engines through that context.
 */
#pragma once
#include <httplib.h>

#include "app_context.hpp"

namespace lumora {

// One function per resource; route_list.cpp registers them all.
void register_auth_routes(httplib::Server& server, AppContext& ctx);
void register_jobs_routes(httplib::Server& server, AppContext& ctx);
void register_resumes_routes(httplib::Server& server, AppContext& ctx);
void register_resume_optimizations_routes(httplib::Server& server, AppContext& ctx);
void register_questions_routes(httplib::Server& server, AppContext& ctx);
void register_interviews_routes(httplib::Server& server, AppContext& ctx);
void register_notices_routes(httplib::Server& server, AppContext& ctx);
void register_feedbacks_routes(httplib::Server& server, AppContext& ctx);
void register_account_routes(httplib::Server& server, AppContext& ctx);
void register_agreements_routes(httplib::Server& server, AppContext& ctx);
void register_analyses_routes(httplib::Server& server, AppContext& ctx);
void register_media_routes(httplib::Server& server, AppContext& ctx);
void register_health_routes(httplib::Server& server, AppContext& ctx);

void register_all_routes(httplib::Server& server, AppContext& ctx);

}  // namespace lumora
