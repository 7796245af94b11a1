/*
 * Reads the test build's switches from the command line and LUMORA_TEST_* environment variables
 * into TestHooks. It also attaches WebDriver automation and a first-paint probe to the window's
 * view. With LUMORA_TEST_BUILD off, both functions return defaults or nothing and read no input.
 * append_test_line exists in both builds and is how other hooks record lines to their log files.
 */
#include "test_hooks.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#if LUMORA_TEST_BUILD
#include "first_paint_probe.hpp"
#include "gobject_ptr.hpp"
#endif

namespace lumora::host {

#if LUMORA_TEST_BUILD
namespace {

// An unset and an empty variable both count as absent, so setting one to an empty string turns its
// hook off.
std::optional<std::filesystem::path> path_from_env(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace

TestHooks read_test_hooks(int argc, char** argv) {
  TestHooks hooks;
  // Starts at 1 to skip the program name; the flag may appear anywhere and repeats are harmless.
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--automation") hooks.automation = true;
  }
  hooks.opened_log = path_from_env("LUMORA_TEST_OPENED_LOG");
  hooks.pick_file = path_from_env("LUMORA_TEST_PICK_FILE");
  hooks.save_file = path_from_env("LUMORA_TEST_SAVE_FILE");
  hooks.dialog_log = path_from_env("LUMORA_TEST_DIALOG_LOG");
  // "yes", "no", or a comma list such as "yes,no" for a flow that asks more than once.
  if (const char* answers = std::getenv("LUMORA_TEST_CONFIRM"); answers && *answers) {
    // Drops the default single yes, so the list replaces it instead of extending it.
    hooks.confirm_answers.clear();
    std::string list = answers;
    // Only an exact "no" gives false; empty entries count as yes. Example: "yes,no" gives end 3
    // and true, then start 4 and end clamped to 6 gives false, then start 7 exceeds 6 and stops.
    // Using <= makes a trailing comma add one more empty, yes entry.
    for (std::size_t start = 0; start <= list.size();) {
      const std::size_t end = std::min(list.find(',', start), list.size());
      hooks.confirm_answers.push_back(list.substr(start, end - start) != "no");
      start = end + 1;
    }
  }
  hooks.exit_status_file = path_from_env("LUMORA_TEST_EXIT_STATUS_FILE");
  // Always on in the test build, whatever the environment holds.
  hooks.mock_capture_devices = true;
  hooks.first_paint_file = path_from_env("LUMORA_TEST_FIRST_PAINT_FILE");
  // Only a value beginning with '/' is taken, without that slash, so "/notes" becomes "notes"; any
  // other value leaves start_path empty.
  if (const char* start = std::getenv("LUMORA_TEST_START_PATH"); start && *start == '/') hooks.start_path = start + 1;
  // The service the window talks to, without starting one (downloads may reach it).
  if (const char* base = std::getenv("LUMORA_TEST_SERVICE_BASE"); base && *base) hooks.service_base = base;
  const char* service_base = std::getenv("LUMORA_TEST_START_SERVICE_AT");
  hooks.start_local_service = service_base && *service_base;
  // Assigned after LUMORA_TEST_SERVICE_BASE, so when both are set this base wins.
  if (hooks.start_local_service) hooks.service_base = service_base;
  return hooks;
}

namespace {

// Holds the automation connection, one connection per automation session and the first-paint
// probe; each connection passes this object as its callback data.
class Instruments final : public TestInstruments {
 public:
  Instruments(const TestHooks& hooks, std::string_view product_name, WebKitWebContext* context,
              WebKitUserContentManager* content, WebKitWebView* view)
      : product_name_(product_name), view_(view) {
    if (hooks.automation) {
      webkit_web_context_set_automation_allowed(context, TRUE);
      automation_ = SignalConnection(context, "automation-started", G_CALLBACK(on_automation_started), this);
    }
    if (hooks.first_paint_file) probe_ = std::make_unique<FirstPaintProbe>(content, *hooks.first_paint_file);
  }

 private:
  // Each new automation session gets the product name and version 1.0.0 as its application info.
  // Its create-web-view connection is kept in sessions_, so it lasts as long as the instruments
  // do.
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
    auto* instruments = static_cast<Instruments*>(self);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, instruments->product_name_.c_str());
    webkit_application_info_set_version(info, 1, 0, 0);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    instruments->sessions_.emplace_back(session, "create-web-view", G_CALLBACK(on_create_web_view), self);
  }

  // The driver gets the one existing view: the host never opens a second window.
  static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self) {
    return static_cast<Instruments*>(self)->view_;
  }

  std::string product_name_;
  WebKitWebView* view_;
  SignalConnection automation_;
  std::vector<SignalConnection> sessions_;
  std::unique_ptr<FirstPaintProbe> probe_;
};

}  // namespace

std::unique_ptr<TestInstruments> attach_test_instruments(const TestHooks& hooks, std::string_view product_name,
                                                         WebKitWebContext* context, WebKitUserContentManager* content,
                                                         WebKitWebView* view) {
  return std::make_unique<Instruments>(hooks, product_name, context, content, view);
}
#else
// All defaults, which leaves start_local_service true and confirm_answers holding one yes.
TestHooks read_test_hooks(int, char**) { return {}; }

std::unique_ptr<TestInstruments> attach_test_instruments(const TestHooks&, std::string_view, WebKitWebContext*,
                                                         WebKitUserContentManager*, WebKitWebView*) {
  // Returns null, so the caller holds nothing.
  return nullptr;
}
#endif

// Opens in append mode on every call, so lines from separate calls and runs accumulate; a file
// that cannot be opened is skipped without any error.
void append_test_line(const std::filesystem::path& file, std::string_view line) {
  std::ofstream out(file, std::ios::app);
  out << line << '\n';
}

}  // namespace lumora::host
