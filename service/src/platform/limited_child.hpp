#pragma once
#include <chrono>
#include <cstddef>
#include <expected>
#include <string>
#include <vector>

namespace lumora {

// What one child process may use before it is stopped.
struct ChildLimits {
  std::chrono::milliseconds wall{30'000};
  unsigned long cpu_seconds = 20;
  unsigned long long address_space_bytes = 1ull << 30;
  std::size_t max_output_bytes = 4u << 20;
};

struct ChildOutcome {
  // False when the child hit a limit (time, memory, output size) or died by a signal.
  bool finished = false;
  int exit_code = -1;
  std::string output;  // its standard output, up to the limit
};

// Runs argv[0] (a full path) with the limits set before it starts; its standard input is empty
// and it dies with this process. Waits at most `limits.wall`. An error only when it could not
// be started.
std::expected<ChildOutcome, std::string> run_limited_child(const std::vector<std::string>& argv,
                                                           const ChildLimits& limits);

}  // namespace lumora
