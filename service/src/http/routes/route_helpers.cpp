#include "http/routes/route_helpers.hpp"

#include "http/auth_guard.hpp"

namespace lumora {

namespace {

void add_route(httplib::Server& server, Verb verb, const std::string& path, httplib::Server::Handler handler) {
  switch (verb) {
    case Verb::get:
      server.Get(path, std::move(handler));
      break;
    case Verb::post:
      server.Post(path, std::move(handler));
      break;
    case Verb::patch:
      server.Patch(path, std::move(handler));
      break;
    case Verb::put:
      server.Put(path, std::move(handler));
      break;
    case Verb::del:
      server.Delete(path, std::move(handler));
      break;
  }
}

}  // namespace

void signed_in_route(httplib::Server& server, AppContext& ctx, Verb verb, std::string_view relative,
                     UserAnswer handler) {
  add_route(server, verb, api_path(relative),
            signed_in(ctx, [&ctx, handler](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
              answer(res, handler(ctx, req, user));
            }));
}

void signed_in_route(httplib::Server& server, AppContext& ctx, Verb verb, std::string_view relative,
                     UserTextAnswer handler) {
  add_route(server, verb, api_path(relative),
            signed_in(ctx, [&ctx, handler](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
              auto text = handler(ctx, req, user);
              if (text)
                ok_shared_body(res, *text);
              else
                fail(res, text.error());
            }));
}

void signed_in_ai_route(httplib::Server& server, AppContext& ctx, Verb verb, std::string_view relative,
                        UserAnswer handler) {
  add_route(server, verb, api_path(relative),
            signed_in(ctx, [&ctx, handler](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
              auto slot = ctx.ai_calls->try_acquire(user);
              if (!slot) return fail(res, ApiError::rate_limited("AI 请求过多，请等当前的请求完成后再试"));
              answer(res, handler(ctx, req, user));
            }));
}

}  // namespace lumora
