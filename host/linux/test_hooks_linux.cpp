/*
 * Fills TestHooks in the test build from the command line and LUMORA_TEST_* environment variables,
 * with a single confirm answer that is false only for an exact "no"; the product build returns
 * defaults. append_test_line appends one line per call in either build.
 */
#include "test_hooks_linux.hpp"

#include <cstdlib>
#include <fstream>
#include <string>

namespace lumora::host {

#if LUMORA_TEST_BUILD
namespace {

std::optional<std::filesystem::path> path_from_env(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace

TestHooks read_test_hooks(int argc, char** argv) {
  TestHooks hooks;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--automation") hooks.automation = true;
  }
  hooks.opened_log = path_from_env("LUMORA_TEST_OPENED_LOG");
  hooks.pick_file = path_from_env("LUMORA_TEST_PICK_FILE");
  hooks.dialog_log = path_from_env("LUMORA_TEST_DIALOG_LOG");
  const char* answer = std::getenv("LUMORA_TEST_CONFIRM");
  // Unset, empty or any other value answers yes.
  hooks.confirm_answer = !(answer && std::string(answer) == "no");
  hooks.exit_status_file = path_from_env("LUMORA_TEST_EXIT_STATUS_FILE");
  hooks.mock_capture_devices = true;
  hooks.first_paint_file = path_from_env("LUMORA_TEST_FIRST_PAINT_FILE");
  return hooks;
}
#else
TestHooks read_test_hooks(int, char**) { return {}; }
#endif

void append_test_line(const std::filesystem::path& file, std::string_view line) {
  std::ofstream out(file, std::ios::app);
  out << line << '\n';
}

}  // namespace lumora::host
