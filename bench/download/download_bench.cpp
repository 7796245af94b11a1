// Time of a 20 MB download_remote_file call through the dispatcher, and for
// comparison the text encodings a reply would need (the page now collects the
// bytes as one binary response instead; see host-download.bench.ts).
#include <glib.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_result.hpp"
#include "command_dispatcher.hpp"
#include "loopback_resume_server.hpp"

namespace {

using lumora::commands::Bytes;
using lumora::commands::CommandDispatcher;
using lumora::commands::CommandOutcome;
using lumora::commands::PickedFiles;
using Clock = std::chrono::steady_clock;

// The server's fixed file size, which each download must match exactly.
constexpr std::size_t kFileSize = LoopbackResumeServer::kFileSize;
constexpr int kRounds = 7;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Sorts in place when printing. The median is the sample at n / 2, the upper middle for an even
// count, so samples must not be empty.
struct Figures {
  std::vector<double> samples;
  void print(const char* label) {
    std::sort(samples.begin(), samples.end());
    std::printf("%-44s median %8.1f ms   min %8.1f ms   max %8.1f ms\n", label, samples[samples.size() / 2],
                samples.front(), samples.back());
  }
};

}  // namespace

// lumora_bench_download [--rounds N]
int main(int argc, char** argv) {
  // --rounds is recognized only as the first argument. A non-numeric or non-positive count is
  // raised to 1.
  const int rounds = argc > 2 && std::strcmp(argv[1], "--rounds") == 0 ? std::max(1, std::atoi(argv[2])) : kRounds;
  LoopbackResumeServer server;
  const nlohmann::json args = {{"url", server.url()}};

  PickedFiles picked;
  Figures transfer, base64, json_array;
  std::size_t base64_chars = 0, json_chars = 0;
  {
    CommandDispatcher dispatcher(picked, server.url());
    for (int round = 0; round < rounds; ++round) {
      // The promise turns the asynchronous callback into a blocking wait, so each sample spans
      // dispatch until the bytes reach this thread.
      std::promise<CommandOutcome> answer;
      const auto started = Clock::now();
      dispatcher.dispatch("download_remote_file", args,
                          [&](CommandOutcome outcome) { answer.set_value(std::move(outcome)); });
      const CommandOutcome outcome = answer.get_future().get();
      transfer.samples.push_back(ms_since(started));
      // Any failed or short download ends the run with status 1 before results print.
      if (!outcome || outcome->size() != kFileSize) {
        std::fprintf(stderr, "download failed: %s\n", outcome ? "wrong size" : outcome.error().c_str());
        return 1;
      }

      auto encode_started = Clock::now();
      // GLib allocates the Base64 string, which must be freed with g_free once its length is read.
      gchar* encoded = g_base64_encode(outcome->data(), outcome->size());
      base64.samples.push_back(ms_since(encode_started));
      base64_chars = std::strlen(encoded);
      g_free(encoded);

      encode_started = Clock::now();
      // Encodes the bytes as a JSON array of integers. Only the encoding is timed, and the
      // character count is recorded for comparison.
      const std::string as_array = nlohmann::json(*outcome).dump();
      json_array.samples.push_back(ms_since(encode_started));
      json_chars = as_array.size();
    }
  }

  std::printf("download_remote_file, %zu bytes from 127.0.0.1, %d rounds\n", kFileSize, rounds);
  transfer.print("transfer (dispatch -> bytes on worker)");
  base64.print("Base64 encode for the page");
  json_array.print("JSON integer array encode (for comparison)");
  std::printf("%-44s Base64 %zu chars, JSON array %zu chars\n", "answer size", base64_chars, json_chars);
  // The headline figure is the median transfer time, reported with no target.
  print_bench_result({"20 MB through the command, median", transfer.samples[transfer.samples.size() / 2], "ms", "",
                      std::nullopt, "", 0});
  return 0;
}
