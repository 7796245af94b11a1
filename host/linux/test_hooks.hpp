#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::host {

// What the test build of the host does differently, so tests can drive the real window.
// The product build reads no arguments or environment for this: everything stays off.
struct TestHooks {
  bool automation = false;                          // started by WebKitWebDriver (--automation)
  std::optional<std::filesystem::path> opened_log;  // system-handler addresses recorded, not opened
  std::optional<std::filesystem::path> pick_file;   // the open-file dialog answers this, unshown
  std::optional<std::filesystem::path> save_file;   // the save dialog answers this, unshown
  std::optional<std::filesystem::path> dialog_log;  // message and confirm texts recorded, unshown
  // What unshown confirm boxes answer, in turn; the last answer stays for every later box.
  std::vector<bool> confirm_answers{true};
  std::optional<std::filesystem::path> exit_status_file;
  bool mock_capture_devices = false;
  std::optional<std::filesystem::path> first_paint_file;  // for the start-up benchmark
  std::string start_path;                                 // in the private origin, instead of "/"
  // Start the local service when none answers at the built-in base: always in the product;
  // in the test build only when a test asks, at the base it names.
  bool start_local_service = true;
  std::optional<std::string> service_base;
};

TestHooks read_test_hooks(int argc, char** argv);

// What the test build attaches to the window: WebDriver automation on the one view and the
// first-paint probe of the start-up benchmark. The product build attaches nothing.
class TestInstruments {
 public:
  virtual ~TestInstruments() = default;
};

// Call after the view exists and before it loads anything.
std::unique_ptr<TestInstruments> attach_test_instruments(const TestHooks& hooks, std::string_view product_name,
                                                         WebKitWebContext* context, WebKitUserContentManager* content,
                                                         WebKitWebView* view);

// Appends one line to a log file of the test hooks.
void append_test_line(const std::filesystem::path& file, std::string_view line);

}  // namespace lumora::host
