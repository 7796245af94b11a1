// Time of a 20 MB download_remote_file answer from a loopback server to bytes
// in a WebKit page, split into the transfer, the Base64 encoding on the host
// side, the crossing into the page as one text and the page's decoding. The
// crossing uses the same script-message reply as the host's bridge. Needs a
// display (Xvfb).
#include <glib.h>
#include <gtk/gtk.h>
#include <httplib.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "command_dispatcher.hpp"
#include "loopback_resume_server.hpp"

namespace {

using lumora::commands::CommandDispatcher;
using lumora::commands::CommandOutcome;
using lumora::commands::PickedFiles;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kFileSize = LoopbackResumeServer::kFileSize;
// Counts the rounds the page reports; once this many are stored, on_message answers the next
// download request with null, which ends the page's loop.
constexpr int kRounds = 5;

// Deleter that drops one GObject reference, so an Owned pointer releases the one reference it
// holds when it goes out of scope.
template <class T>
struct Unref {
  void operator()(T* object) const { g_object_unref(object); }
};
template <class T>
using Owned = std::unique_ptr<T, Unref<T>>;

double ms_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The page asks for the file, decodes it like the bridge's page script does,
// then reports its own timings; the host answers each request with Base64 text.
constexpr const char* kPage = R"(<!doctype html><script>
const channel = window.webkit.messageHandlers.bench;
const fromBase64 = typeof Uint8Array.fromBase64 === 'function' ? Uint8Array.fromBase64.bind(Uint8Array) : null;
const decode = (text) => {
  if (fromBase64) return fromBase64(text);
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
};
(async () => {
  try { for (;;) {
    const asked = performance.now();
    const text = await channel.postMessage({ op: 'download' });
    if (text === null) break;
    const received = performance.now();
    const bytes = decode(text);
    const decoded = performance.now();
    await channel.postMessage({ op: 'report', roundTrip: received - asked, decode: decoded - received,
                                size: bytes.length, native: fromBase64 !== null });
  } } catch (error) { await channel.postMessage({ op: 'error', text: String(error && error.message || error) }); }
})();
</script>)";

// Times in milliseconds for one round. answer_on_main_thread measures the first three on the host;
// round_trip and decode come from the page's report.
struct Round {
  double transfer = 0, encode = 0, make_text = 0, round_trip = 0, decode = 0;
};

// State shared by main and both callbacks, passed by address as the signal's user data. The host
// timings fill current first, a report completes it, and it is then copied into rounds. dispatcher
// is optional so main can build it from picked and reset it before the loop's other state goes
// away.
struct Bench {
  PickedFiles picked;
  std::optional<CommandDispatcher> dispatcher;
  nlohmann::json args;
  std::vector<Round> rounds;
  Round current;
  bool native_decode = false;
  bool failed = false;
};

// One download answer travelling from the worker thread to the main thread.
struct PendingAnswer {
  Bench* bench = nullptr;
  WebKitScriptMessageReply* reply = nullptr;  // one reference held
  Owned<JSCContext> context;
  Clock::time_point asked;
  Clock::time_point transferred;
  CommandOutcome outcome;

  // Drops the reply reference that on_message took.
  ~PendingAnswer() { webkit_script_message_reply_unref(reply); }
};

// Runs as an idle source on the GTK main thread and takes ownership of the PendingAnswer from
// on_message. It answers the page's pending download request with the Base64 text.
gboolean answer_on_main_thread(gpointer data) {
  std::unique_ptr<PendingAnswer> pending(static_cast<PendingAnswer*>(data));
  Bench& bench = *pending->bench;
  // An error or a size other than kFileSize rejects the page's request and stops the main loop, so
  // main returns 1.
  if (!pending->outcome || pending->outcome->size() != kFileSize) {
    std::fprintf(stderr, "download failed: %s\n",
                 pending->outcome ? "wrong size" : pending->outcome.error().c_str());
    bench.failed = true;
    webkit_script_message_reply_return_error_message(pending->reply, "failed");
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }
  // Spans from the dispatch call in on_message to the worker's callback, so the wait for this idle
  // source is not counted.
  bench.current.transfer = ms_between(pending->asked, pending->transferred);

  const auto encode_started = Clock::now();
  gchar* encoded = g_base64_encode(pending->outcome->data(), pending->outcome->size());
  bench.current.encode = ms_between(encode_started, Clock::now());
  // Frees the raw bytes, which are no longer needed after encoding, before the JS string is built.
  pending->outcome->clear();
  pending->outcome->shrink_to_fit();

  const auto text_started = Clock::now();
  // Times only the conversion into a JS string in the page's context. Its delivery by the reply
  // shows up only in the page's round trip.
  Owned<JSCValue> text(jsc_value_new_string(pending->context.get(), encoded));
  bench.current.make_text = ms_between(text_started, Clock::now());
  g_free(encoded);
  webkit_script_message_reply_return_value(pending->reply, text.get());
  return G_SOURCE_REMOVE;
}

// Handles each message the page posts, on the main thread. The op "error" and the op "report" come
// from the page's own code; any other op is taken as a download request.
gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                    gpointer data) {
  Bench& bench = *static_cast<Bench*>(data);
  Owned<JSCValue> op_value(jsc_value_object_get_property(message, "op"));
  gchar* op_text = jsc_value_to_string(op_value.get());
  const std::string op = op_text;
  g_free(op_text);

  if (op == "error") {
    Owned<JSCValue> text(jsc_value_object_get_property(message, "text"));
    gchar* error = jsc_value_to_string(text.get());
    std::fprintf(stderr, "page failed: %s\n", error);
    g_free(error);
    bench.failed = true;
    gtk_main_quit();
    return TRUE;
  }
  // A report completes the round begun by answer_on_main_thread. Answering with undefined lets the
  // page's await resume so it asks for the next file.
  if (op == "report") {
    Owned<JSCValue> round_trip(jsc_value_object_get_property(message, "roundTrip"));
    Owned<JSCValue> decode(jsc_value_object_get_property(message, "decode"));
    Owned<JSCValue> native(jsc_value_object_get_property(message, "native"));
    bench.current.round_trip = jsc_value_to_double(round_trip.get());
    bench.current.decode = jsc_value_to_double(decode.get());
    bench.native_decode = jsc_value_to_boolean(native.get());
    bench.rounds.push_back(bench.current);
    Owned<JSCValue> nothing(jsc_value_new_undefined(jsc_value_get_context(message)));
    webkit_script_message_reply_return_value(reply, nothing.get());
    return TRUE;
  }

  // After kRounds reports, the next request gets null, which breaks the page's loop, and the main
  // loop stops.
  if (static_cast<int>(bench.rounds.size()) == kRounds) {
    Owned<JSCValue> done(jsc_value_new_null(jsc_value_get_context(message)));
    webkit_script_message_reply_return_value(reply, done.get());
    gtk_main_quit();
    return TRUE;
  }

  // The reply and the JS context get an extra reference because the answer comes later through
  // another thread; PendingAnswer releases both.
  auto* pending = new PendingAnswer;
  pending->bench = &bench;
  pending->reply = webkit_script_message_reply_ref(reply);
  pending->context.reset(JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))));
  pending->asked = Clock::now();
  // The callback runs on the dispatcher's worker thread. It only stamps the time and stores the
  // outcome, then hands the PendingAnswer to the main thread with g_idle_add, where JSC and WebKit
  // are used.
  bench.dispatcher->dispatch("download_remote_file", bench.args, [pending](CommandOutcome outcome) {
    pending->transferred = Clock::now();
    pending->outcome = std::move(outcome);
    g_idle_add(answer_on_main_thread, pending);
  });
  return TRUE;
}

// Sorts a copy of the samples. The median is the element at size / 2, e.g. the third of five
// rounds, so the samples must not be empty.
void print(const char* label, std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  std::printf("%-46s median %8.1f ms   min %8.1f ms   max %8.1f ms\n", label, samples[samples.size() / 2],
              samples.front(), samples.back());
}

}  // namespace

// Runs the server, the dispatcher and a WebKit view in one process. gtk_main returns once the page
// has finished kRounds rounds or a failure has stopped the loop.
int main(int argc, char** argv) {
  gtk_init(&argc, &argv);

  LoopbackResumeServer server;

  Bench bench;
  bench.dispatcher.emplace(bench.picked);
  bench.args = {{"url", server.url()}};

  Owned<WebKitUserContentManager> content(webkit_user_content_manager_new());
  // A null world name registers the handler in the default world. Its name must match the detail
  // of the signal connected below and the page's messageHandlers.bench.
  webkit_user_content_manager_register_script_message_handler_with_reply(content.get(), "bench", nullptr);
  g_signal_connect(content.get(), "script-message-with-reply-received::bench", G_CALLBACK(on_message), &bench);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(content.get());
  gtk_container_add(GTK_CONTAINER(window), view);
  gtk_widget_show_all(window);
  // Loaded only after the handler is connected, so the page's first postMessage is received.
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "http://127.0.0.1/");
  gtk_main();

  gtk_widget_destroy(window);
  // Ends the dispatcher after the loop has stopped, while bench.picked and the server still exist.
  bench.dispatcher.reset();
  if (bench.failed || bench.rounds.empty()) return 1;

  std::vector<double> transfer, encode, make_text, crossing, decode, total;
  for (const auto& round : bench.rounds) {
    transfer.push_back(round.transfer);
    encode.push_back(round.encode);
    make_text.push_back(round.make_text);
    // What the page waited for beyond the transfer and the encoding: the text's way into the page.
    crossing.push_back(round.round_trip - round.transfer - round.encode - round.make_text);
    decode.push_back(round.decode);
    // Adds the page's decode to its round trip, giving the time from the page asking to the page
    // holding the bytes.
    total.push_back(round.round_trip + round.decode);
  }
  // Takes native_decode from the last report received.
  const char* form = bench.native_decode ? "Uint8Array.fromBase64" : "atob loop";
  std::printf("download_remote_file to page bytes, %zu bytes from 127.0.0.1, %zu rounds, page decode: %s\n",
              kFileSize,
              bench.rounds.size(), form);
  print("transfer (dispatch -> bytes on worker)", transfer);
  print("Base64 encode (host)", encode);
  print("Base64 text as a JS value (host)", make_text);
  print("reply crossing into the page", crossing);
  print("Base64 decode (page)", decode);
  print("total (page asks -> page holds bytes)", total);
  return 0;
}
