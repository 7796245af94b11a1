/*
 * Drives CommandDispatcher through its two commands. Bad arguments and unknown names are answered
 * before dispatch returns. read_selected_file answers synchronously, and only for picked files.
 * download_remote_file runs on other threads against a LoopbackFileServer. The download tests
 * check that several transfers run at once, that a stalled one holds up no other, and that
 * destroying the dispatcher ends each running transfer with a cancellation answer.
 */
#include "command_dispatcher.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "loopback_file_server.hpp"

namespace lumora::commands {
namespace {

using nlohmann::json;
using testing::LoopbackFileServer;

// Runs a call that answers before dispatch returns and gives its outcome.
std::optional<CommandOutcome> dispatch_now(CommandDispatcher& dispatcher, std::string_view name, const json& args) {
  // Stays empty when the callback has not run by the time dispatch returns. The asserts below
  // treat that as a failure.
  std::optional<CommandOutcome> answer;
  dispatcher.dispatch(name, args, [&](CommandOutcome outcome) { answer = std::move(outcome); });
  return answer;
}

// Argument keys are matched case-sensitively and their values must be strings. Null arguments are
// refused, and so are names that differ by a trailing space or a capital letter, each with the
// exact text listed.
TEST(CommandDispatcher, RefusesBadArgumentsAndUnknownNamesAtOnce) {
  struct Case {
    const char* name;
    json args;
    std::string error;
  };
  const Case cases[] = {
      {"read_selected_file", json::object(),
       "invalid args `path` for command `read_selected_file`: missing required key `path`"},
      {"read_selected_file",
       {{"Path", "/tmp/x"}},
       "invalid args `path` for command `read_selected_file`: missing required key `path`"},
      {"read_selected_file",
       {{"path", 7}},
       "invalid args `path` for command `read_selected_file`: expected a string, found number"},
      {"read_selected_file", json(nullptr),
       "invalid args `path` for command `read_selected_file`: the arguments are null, not an object"},
      {"download_remote_file",
       {{"url", nullptr}},
       "invalid args `url` for command `download_remote_file`: expected a string, found null"},
      {"download_remote_file",
       {{"path", "http://127.0.0.1/"}},
       "invalid args `url` for command `download_remote_file`: missing required key `url`"},
      {"read_selected_file ", {{"path", "/tmp/x"}}, "unknown command `read_selected_file `"},
      {"Download_remote_file", {{"url", "http://127.0.0.1/"}}, "unknown command `Download_remote_file`"},
  };
  PickedFiles picked;
  CommandDispatcher dispatcher(picked);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + std::string(" ") + c.args.dump());
    const auto answer = dispatch_now(dispatcher, c.name, c.args);
    ASSERT_TRUE(answer.has_value()) << "no answer before dispatch returned";
    // CommandOutcome is read as bytes-or-error: has_value false means the error text is set.
    ASSERT_FALSE(answer->has_value());
    EXPECT_EQ(answer->error(), c.error);
  }
}

TEST(CommandDispatcher, ReadsAPickedFileBeforeReturning) {
  const auto path = std::filesystem::temp_directory_path() / "lumora-dispatch-read.txt";
  std::ofstream(path) << "resume";
  PickedFiles picked;
  CommandDispatcher dispatcher(picked);
  // This call is refused because the path was never remembered; the same call succeeds once
  // picked.remember has run.
  EXPECT_FALSE(dispatch_now(dispatcher, "read_selected_file", {{"path", path.string()}})->has_value());

  picked.remember(path);
  const auto answer = dispatch_now(dispatcher, "read_selected_file", {{"path", path.string()}});
  // The file is removed before the asserts, so a failing check leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(answer.has_value());
  ASSERT_TRUE(answer->has_value()) << answer->error();
  EXPECT_EQ(std::string((*answer)->begin(), (*answer)->end()), "resume");
}

TEST(CommandDispatcher, RunsSeveralDownloadsAtOnceOffTheCallingThread) {
  LoopbackFileServer server;
  PickedFiles picked;
  // The server's base address goes to the dispatcher, standing where the service would.
  CommandDispatcher dispatcher(picked, server.url("/"));

  constexpr int kCalls = 6;
  // The vector is never resized, so each callback's reference to its promise stays valid.
  std::vector<std::promise<std::pair<CommandOutcome, std::thread::id>>> answers(kCalls);
  for (int i = 0; i < kCalls; ++i) {
    // Even calls fetch the small PDF and odd ones get 404, so the answers can be told apart by
    // index.
    const auto path = i % 2 == 0 ? "/resume.pdf" : "/missing";
    dispatcher.dispatch("download_remote_file", {{"url", server.url(path)}},
                        [&answer = answers[i]](CommandOutcome outcome) {
                          answer.set_value({std::move(outcome), std::this_thread::get_id()});
                        });
  }
  for (int i = 0; i < kCalls; ++i) {
    auto future = answers[i].get_future();
    // A ten-second bound turns a lost answer into a failure rather than a hang.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto [outcome, thread] = future.get();
    // Each answer must come from a thread other than the test's own.
    EXPECT_NE(thread, std::this_thread::get_id());
    if (i % 2 == 0) {
      ASSERT_TRUE(outcome.has_value()) << outcome.error();
      EXPECT_EQ(std::string(outcome->begin(), outcome->end()), "%PDF-1.4 tiny");
    } else {
      EXPECT_EQ(outcome.error(), "简历文件服务返回 404 Not Found");
    }
  }
}

TEST(CommandDispatcher, ASlowDownloadHoldsUpNoOther) {
  LoopbackFileServer server;
  PickedFiles picked;
  CommandDispatcher dispatcher(picked, server.url("/"));
  // More stalled transfers than a small pool would have threads; the quick one still answers at once.
  for (int i = 0; i < 6; ++i)
    dispatcher.dispatch("download_remote_file", {{"url", server.url("/stall")}}, [](CommandOutcome) {});
  std::promise<CommandOutcome> quick;
  const auto started = std::chrono::steady_clock::now();
  dispatcher.dispatch("download_remote_file", {{"url", server.url("/resume.pdf")}},
                      [&](CommandOutcome outcome) { quick.set_value(std::move(outcome)); });
  auto future = quick.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_TRUE(future.get().has_value());
  // /stall holds its response for 2 seconds. The quick download finishing within 1500 ms shows it
  // never waited behind any of the six stalled ones.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
}

TEST(CommandDispatcher, ClosingStopsEveryRunningDownloadWithAnAnswer) {
  LoopbackFileServer server;
  PickedFiles picked;
  std::vector<CommandOutcome> answers;
  std::mutex answers_mutex;
  {
    CommandDispatcher dispatcher(picked, server.url("/"));
    for (int i = 0; i < 6; ++i) {
      dispatcher.dispatch("download_remote_file", {{"url", server.url("/stall")}}, [&](CommandOutcome outcome) {
        // Callbacks arrive from several threads, so the vector is guarded.
        std::lock_guard lock(answers_mutex);
        answers.push_back(std::move(outcome));
      });
    }
    // Gives the six transfers time to start before the dispatcher is destroyed at the closing
    // brace.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }

  // All six answers are already present when destruction finishes, well before the 2-second stall
  // would end, and each carries the cancellation text.
  ASSERT_EQ(answers.size(), 6u);
  for (const auto& outcome : answers) {
    ASSERT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error(), "无法连接简历文件服务：下载已取消");
  }
}

}  // namespace
}  // namespace lumora::commands
