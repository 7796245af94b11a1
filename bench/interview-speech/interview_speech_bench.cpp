// The opening reply of a voice interview (an interviewer turn of 100 characters, synthesized
// and encoded) against the same reply of a text interview, alternating in one run over real
// HTTP on loopback and real SQLite. Target: speech adds at most 150 ms at p99.
#include <httplib.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_result.hpp"
#include "bench_service.hpp"
#include "bench_session.hpp"

using lumora::Json;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 200;
constexpr double kTargetMs = 150;

// Makes the opening turn ("…欢迎参加「{title}」岗位的模拟面试…") exactly 100 characters long.
const std::string kTitle =
    "上海华东区域新零售数字化转型项目高级产品经理（企业协同方向）兼用户增长与数据分析及商业化变现负责人一职";

// CPU time of the whole process (service threads and the client): unlike the wall clock it does
// not grow when other programs load the machine.
double process_cpu_ms() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

std::size_t chars(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

struct Sample {
  std::vector<double> ms;
  double at(double q) {
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))];
  }
};

}  // namespace

int main() {
  ::setenv("LUMORA_SPEECH", "on", 1);
  BenchService service("speech");

  BenchSession s(service.port());
  s.sign_in(service.outbox(), "13800138000");
  const auto job = s.post(
      "jobs/", {{"title", kTitle}, {"company", "星河数智"}, {"jd_text", "负责产品规划。"}, {"source", "paste"}})["id"];

  Sample text, voice, text_cpu, voice_cpu;
  std::size_t turn_chars = 0, audio_bytes = 0;
  for (int i = 0; i < 2 * kRounds + 10; ++i) {
    const bool spoken = i % 2 == 1;
    const auto id = std::to_string(
        s.post("interviews/", {{"job", job}, {"interview_type", spoken ? "voice" : "text"}})["id"].get<std::int64_t>());
    const Json body = {{"answer", ""}, {"planned_minutes", 20}, {"elapsed_seconds", 0}, {"answer_detail", "标准"}};
    const auto t0 = Clock::now();
    const double cpu0 = process_cpu_ms();
    const auto reply = s.post("interviews/" + id + "/reply/", body);
    const double cpu = process_cpu_ms() - cpu0;
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (i < 10) continue;  // warm-up: the speech engine loads its voice on first use
    (spoken ? voice : text).ms.push_back(ms);
    (spoken ? voice_cpu : text_cpu).ms.push_back(cpu);
    turn_chars = chars(reply["transcript"].back()["content"].get<std::string>());
    if (spoken) audio_bytes = reply["audio_base64"].get<std::string>().size();
  }

  std::printf("Opening reply, interviewer turn of %zu characters, %d replies each (alternating):\n", turn_chars,
              kRounds);
  const double tp50 = text.at(0.5), tp99 = text.at(0.99), vp50 = voice.at(0.5), vp99 = voice.at(0.99);
  std::printf("  text  interview   p50 %7.2f ms   p99 %7.2f ms\n", tp50, tp99);
  std::printf("  voice interview   p50 %7.2f ms   p99 %7.2f ms   (speech %zu bytes of Base64)\n", vp50, vp99,
              audio_bytes);
  std::printf("  speech adds       p50 %7.2f ms   p99 %7.2f ms   target <= %.0f ms: %s\n", vp50 - tp50, vp99 - tp99,
              kTargetMs, vp99 - tp99 <= kTargetMs ? "ok" : "OVER TARGET");
  const double cp50 = voice_cpu.at(0.5) - text_cpu.at(0.5), cp99 = voice_cpu.at(0.99) - text_cpu.at(0.99);
  std::printf("  CPU time per reply: text p50 %.2f ms, voice p50 %.2f ms; speech adds p50 %.2f ms, p99 %.2f ms\n",
              text_cpu.at(0.5), voice_cpu.at(0.5), cp50, cp99);
  double load = 0;
  if (::getloadavg(&load, 1) == 1)
    std::printf("  (load average during the run: %.1f on %ld cores)\n", load, ::sysconf(_SC_NPROCESSORS_ONLN));
  print_bench_result({"voice interview reply p99", vp99, "ms", "speech adds <= 150 ms", vp99 - tp99 <= kTargetMs,
                      "text interview reply p99", tp99});

  return 0;
}
