/*
 * Turns per-resource handler functions into cpp-httplib routes under the API prefix. Each route is
 * wrapped in signed_in so that the handler receives the user id, and its result is written in the
 * envelope. AI routes first take a per-user slot from ctx.ai_calls and answer 429 when none is
 * free. The streaming variant answers as a whole, unless the client accepts text/event-stream. In
 * that case a chunked provider takes both the work and the slot, EventPieces writes each text
 * piece as a delta event and probes the connection during silences, and the final envelope goes
 * out as a done event.
 */
#include "http/routes/route_helpers.hpp"

#include <chrono>

#include "http/auth_guard.hpp"

namespace lumora {

namespace {

// Every Verb value has a case, so no registration is silently dropped.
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

bool wants_event_stream(const httplib::Request& req) {
  return req.get_header_value("Accept").find("text/event-stream") != std::string::npos;
}

// Builds one server-sent event frame; server_event("done", "{}") gives "event: done\ndata:
// {}\n\ndata" with the blank line that ends the event.
std::string server_event(std::string_view name, std::string_view data) {
  std::string e = "event: ";
  e.append(name).append("\ndata: ").append(data).append("\n\n");
  return e;
}

// Renders the envelope through a scratch Response using answer, so the done event carries the same
// body a non-streamed request would get.
std::string envelope_text(const std::expected<Json, ApiError>& result) {
  httplib::Response res;
  answer(res, result);
  return res.body;
}

// Pieces written as `delta` events. While the engine is silent it asks whether the reader is
// still there; a closed connection shows only when written to, so a comment line goes out at
// most once a second to find out.
class EventPieces {
 public:
  explicit EventPieces(httplib::DataSink& sink) : sink_(sink) {}

  // An empty piece means the engine is silent. Within a second of the last write it returns true
  // and writes nothing; after that it sends an SSE comment line, which clients ignore. For
  // example, an empty piece 0.4 s after a write does nothing, while one 1.2 s after a write sends
  // ": waiting" and restarts the clock. A false result means the sink was not writable or the
  // write failed.
  bool operator()(std::string_view piece) {
    const auto now = std::chrono::steady_clock::now();
    if (piece.empty()) {
      if (now - last_write_ < std::chrono::seconds(1)) return true;
      last_write_ = now;
      constexpr std::string_view kComment = ": waiting\n\n";
      return sink_.is_writable() && sink_.write(kComment.data(), kComment.size());
    }
    // A real piece also resets the clock, so comment lines only fill gaps longer than a second.
    last_write_ = now;
    const auto e = server_event("delta", dump_json(Json{{"text", std::string(piece)}}));
    return sink_.write(e.data(), e.size());
  }

 private:
  httplib::DataSink& sink_;
  // The clock starts at construction, so the first comment waits a full second.
  std::chrono::steady_clock::time_point last_write_ = std::chrono::steady_clock::now();
};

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
              // A success is written with ok_shared_body from the already rendered shared text, so
              // it is not serialised again; a failure goes through fail.
              if (text)
                ok_shared_body(res, *text);
              else
                fail(res, text.error());
            }));
}

// Both kinds of AI route refuse a user's fourth call in flight with the same words.
constexpr const char* kTooManyAiCalls = "AI 请求过多，请等当前的请求完成后再试";

void signed_in_ai_route(httplib::Server& server, AppContext& ctx, Verb verb, std::string_view relative,
                        UserAnswer handler) {
  add_route(server, verb, api_path(relative),
            signed_in(ctx, [&ctx, handler](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
              // The slot lives until this lambda returns, which covers the whole handler call.
              auto slot = ctx.ai_calls->try_acquire(user);
              if (!slot) return fail(res, ApiError::rate_limited(kTooManyAiCalls));
              answer(res, handler(ctx, req, user));
            }));
}

void signed_in_ai_stream_route(httplib::Server& server, AppContext& ctx, Verb verb, std::string_view relative,
                               StreamableAnswer start) {
  add_route(server, verb, api_path(relative),
            signed_in(ctx, [&ctx, start](const httplib::Request& req, httplib::Response& res, std::int64_t user) {
              auto slot = ctx.ai_calls->try_acquire(user);
              if (!slot) return fail(res, ApiError::rate_limited(kTooManyAiCalls));
              // start checks the request before any AI work is done; its errors answer in the
              // plain envelope even for streaming clients.
              auto work = start(ctx, req, user);
              if (!work) return fail(res, work.error());
              // Without event streaming, the work runs right here with no pieces callback and
              // answers as a whole.
              if (!wants_event_stream(req)) return answer(res, (*work)(nullptr));
              // The call runs while the response is written, after this handler has returned: the
              // slot goes along and is given back when the response ends.
              auto held = std::make_shared<decltype(slot)>(std::move(slot));
              // Marks the event stream as not cacheable.
              res.set_header("Cache-Control", "no-cache");
              res.set_chunked_content_provider(
                  "text/event-stream", [held, work = std::move(*work)](std::size_t, httplib::DataSink& sink) {
                    EventPieces events(sink);
                    const ai::TextPieces pieces = [&events](std::string_view piece) { return events(piece); };
                    // Success or failure alike becomes the done event's envelope; if the client
                    // has gone, this final write's result is not checked.
                    const auto last = server_event("done", envelope_text(work(&pieces)));
                    sink.write(last.data(), last.size());
                    sink.done();
                    return true;
                  });
            }));
}

}  // namespace lumora
