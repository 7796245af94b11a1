// Start-up benchmark. In one run it alternates the host (test build, same code as the product
// plus its first-paint probe) and a bare WebKitGTK program, each with a fresh HOME, and reports
// the median time from process start to the first contentful paint (text or a picture drawn, as
// the engine records it) and the median peak RSS of the whole process tree (host, web process,
// network process, ...). A third row shows the host with a trivial page of its own origin
// instead of the interface.
//
//   lumora-bench-startup [--runs N] [--host PATH] [--bare PATH]      (needs DISPLAY)
#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_result.hpp"

extern char** environ;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Sample {
  double first_paint_ms;
  double peak_rss_mb;
  double since_navigation_ms;  // navigation start -> the same paint, inside the web process
};

double now_epoch_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::map<pid_t, pid_t> parent_of_all() {
  std::map<pid_t, pid_t> parents;
  DIR* proc = opendir("/proc");
  if (!proc) return parents;
  while (dirent* entry = readdir(proc)) {
    const pid_t pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state;
    pid_t parent;
    if (rest >> state >> parent) parents[pid] = parent;
  }
  closedir(proc);
  return parents;
}

std::vector<pid_t> tree_of(pid_t root) {
  const auto parents = parent_of_all();
  std::vector<pid_t> tree{root};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (const auto& [pid, parent] : parents) {
      if (parent == tree[i]) tree.push_back(pid);
    }
  }
  return tree;
}

// VmHWM is each process's own peak resident set size.
double peak_rss_mb(const std::vector<pid_t>& tree) {
  double kb = 0;
  for (pid_t pid : tree) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("VmHWM:", 0) == 0) kb += std::atof(line.c_str() + 6);
    }
  }
  return kb / 1024.0;
}

std::optional<Sample> run_once(const std::string& program, const std::string& start_path = "",
                               bool no_compositing = false) {
  const fs::path home = fs::temp_directory_path() / ("lumora-bench-" + std::to_string(getpid()) + "-" +
                                                     std::to_string(static_cast<long long>(now_epoch_ms())));
  fs::create_directories(home);
  const fs::path paint = home / "first-paint";
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_", 0) == 0) continue;
    env_text.push_back(entry);
  }
  env_text.push_back("HOME=" + home.string());
  env_text.push_back("XDG_DATA_HOME=" + (home / "data").string());
  env_text.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
  env_text.push_back("LUMORA_TEST_FIRST_PAINT_FILE=" + paint.string());
  if (!start_path.empty()) env_text.push_back("LUMORA_TEST_START_PATH=" + start_path);
  if (no_compositing) env_text.push_back("LUMORA_BENCH_NO_COMPOSITING=1");
  std::vector<char*> envp;
  for (auto& entry : env_text) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};

  const double started = now_epoch_ms();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return std::nullopt;

  std::optional<Sample> sample;
  for (auto deadline = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < deadline;) {
    std::ifstream in(paint);
    double painted = 0;
    double since_navigation = 0;
    if (in >> painted >> since_navigation && painted > 0) {
      sample = Sample{painted - started, 0, since_navigation};
      break;
    }
    std::this_thread::sleep_for(2ms);
  }
  if (sample) {
    std::this_thread::sleep_for(1500ms);  // let the web process settle, so its peak is counted
    sample->peak_rss_mb = peak_rss_mb(tree_of(pid));
  }
  // End what this run started, children first, by process id.
  const auto tree = tree_of(pid);
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) kill(*it, SIGTERM);
  waitpid(pid, nullptr, 0);
  for (int i = 0; i < 100; ++i) {
    bool any = false;
    for (pid_t child : tree) any = any || (child != pid && kill(child, 0) == 0);
    if (!any) break;
    std::this_thread::sleep_for(20ms);
  }
  fs::remove_all(home);
  return sample;
}

bool has_gpu_render_node() {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  std::string host = LUMORA_BENCH_HOST;
  std::string bare = LUMORA_BENCH_BARE;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    if (arg == "--host") host = argv[i + 1];
    if (arg == "--bare") bare = argv[i + 1];
  }
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "lumora-bench-startup: DISPLAY is not set (run under Xvfb)\n");
    return 2;
  }
  if (!fs::exists(host)) {
    std::fprintf(stderr, "lumora-bench-startup: %s is missing (configure with -DLUMORA_TESTS=ON)\n", host.c_str());
    return 2;
  }

  run_once(host);  // warm the file cache and GStreamer/fontconfig caches for both
  run_once(bare);
  // The host also shows a trivial page of its own origin, which splits the host's own cost
  // from the interface's.
  const std::string trivial = "/__test__/bridge.html";
  // The host draws without compositing when the machine has no GPU render node; the fourth
  // row runs the bare program on that same policy.
  const bool host_without_compositing = !has_gpu_render_node();
  std::vector<double> host_ms, host_mb, bare_ms, bare_mb, trivial_ms, trivial_mb, same_ms, same_mb;
  std::vector<double> host_nav_ms, trivial_nav_ms;
  for (int i = 0; i < runs; ++i) {
    for (auto [program, path, no_compositing, ms, mb] :
         {std::tuple{&host, std::string(), false, &host_ms, &host_mb},
          std::tuple{&bare, std::string(), false, &bare_ms, &bare_mb},
          std::tuple{&host, trivial, false, &trivial_ms, &trivial_mb},
          std::tuple{&bare, std::string(), host_without_compositing, &same_ms, &same_mb}}) {
      const auto sample = run_once(*program, path, no_compositing);
      if (!sample) {
        std::fprintf(stderr, "lumora-bench-startup: %s showed no first paint within 30 s\n", program->c_str());
        return 1;
      }
      ms->push_back(sample->first_paint_ms);
      mb->push_back(sample->peak_rss_mb);
      if (ms == &host_ms) host_nav_ms.push_back(sample->since_navigation_ms);
      if (ms == &trivial_ms) trivial_nav_ms.push_back(sample->since_navigation_ms);
    }
  }
  const double time_ratio = median(host_ms) / median(bare_ms);
  const double memory_ratio = median(host_mb) / median(bare_mb);
  std::printf("start-up, process start -> first paint with content; peak RSS of the process tree (median of %d)\n",
              runs);
  std::printf("  lumora (test build)  %8.1f ms  %8.1f MB\n", median(host_ms), median(host_mb));
  std::printf("  bare WebKitGTK page  %8.1f ms  %8.1f MB\n", median(bare_ms), median(bare_mb));
  std::printf("  lumora, trivial page %8.1f ms  %8.1f MB   (host without the interface: %.3f, %.3f)\n",
              median(trivial_ms), median(trivial_mb), median(trivial_ms) / median(bare_ms),
              median(trivial_mb) / median(bare_mb));
  std::printf("  bare, host's policy  %8.1f ms  %8.1f MB   (compositing %s)\n", median(same_ms), median(same_mb),
              host_without_compositing ? "off, as the host on this machine" : "as the default");
  std::printf("  ratio to bare        %8.3f     %8.3f\n", time_ratio, memory_ratio);
  std::printf("  ratio, same policy   %8.3f     %8.3f\n", median(host_ms) / median(same_ms),
              median(host_mb) / median(same_mb));
  std::printf("  interface / trivial  %8.3f     %8.3f      (target <= 1.10: the interface's own cost)\n",
              median(host_ms) / median(trivial_ms), median(host_mb) / median(trivial_mb));
  // The same paint measured from navigation start: steadier, as it leaves out process start-up.
  std::printf(
      "navigation start -> first paint (median): interface %.1f ms, trivial page %.1f ms, "
      "difference %.1f ms\n",
      median(host_nav_ms), median(trivial_nav_ms), median(host_nav_ms) - median(trivial_nav_ms));
  const double paint_ratio = median(host_ms) / median(trivial_ms);
  const double memory_of_interface = median(host_mb) / median(trivial_mb);
  print_bench_result({"first paint", median(host_ms), "ms", "<= 1.10x the peer", paint_ratio <= 1.10,
                      "host, trivial page", median(trivial_ms)});
  print_bench_result({"peak memory", median(host_mb), "MB", "<= 1.10x the peer", memory_of_interface <= 1.10,
                      "host, trivial page", median(trivial_mb)});
  return 0;
}
