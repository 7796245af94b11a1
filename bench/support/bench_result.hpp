#pragma once
// One machine-readable line per headline figure, which scripts/bench gathers into its table:
//   BENCH-RESULT {"name":...,"value":...,"unit":...,"peer":...,"peer_value":...,"target":...,"pass":...}
// The peer is what the figure is compared with in the same run; without one the line has none.
#include <cstdio>
#include <optional>
#include <string>

struct BenchResult {
  std::string name;
  double value = 0;
  std::string unit;
  std::string target;        // as a reader would say it, e.g. "<= 1.10x the peer"
  std::optional<bool> pass;  // none: a figure without a target
  std::string peer;          // empty: no peer
  double peer_value = 0;
};

inline void print_bench_result(const BenchResult& result) {
  // Names, units and targets are plain ASCII without quotes, so they need no escaping.
  std::printf("BENCH-RESULT {\"name\":\"%s\",\"value\":%.6g,\"unit\":\"%s\",\"target\":\"%s\",\"pass\":%s",
              result.name.c_str(), result.value, result.unit.c_str(), result.target.c_str(),
              !result.pass   ? "null"
              : *result.pass ? "true"
                             : "false");
  if (!result.peer.empty()) std::printf(",\"peer\":\"%s\",\"peer_value\":%.6g", result.peer.c_str(), result.peer_value);
  std::printf("}\n");
  std::fflush(stdout);
}
