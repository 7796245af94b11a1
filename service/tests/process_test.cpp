// The program as scripts and browser tests start it: one ready line, then a clean stop.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>

#include "service_process.hpp"
#include "test_service.hpp"

// Declared so that posix_spawn hands the test's own environment to the service.
extern char** environ;

namespace lumora::testing {
namespace {

TEST(Process, PrintsItsAddressAndStopsCleanlyOnSignals) {
  char pattern[] = "/tmp/lumora-service-proc-XXXXXX";
  std::filesystem::path dir = ::mkdtemp(pattern);
  // Both runs share one directory, so the second run starts on the data the first one left.
  for (int sig : {SIGTERM, SIGINT}) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout goes to the pipe, and its copy of the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string data = (dir / "data").string();
    // Port 0 lets the service choose a free port, which is read back from its ready line.
    const char* argv[] = {LUMORA_SERVICE_BINARY, "--data-dir", data.c_str(), "--port", "0", nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);

    FILE* lines = ::fdopen(out[0], "r");
    char buf[256] = {};
    ASSERT_NE(std::fgets(buf, sizeof buf, lines), nullptr);
    std::string line(buf);
    const std::string prefix = "Lumora service listening on http://127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    // stoi stops at the first '/', so a line ending ":41237/api/app/" yields 41237.
    int port = std::stoi(line.substr(prefix.size()));
    EXPECT_GT(port, 0);
    EXPECT_NE(line.find("/api/app/\n"), std::string::npos) << line;

    httplib::Client c("127.0.0.1", port);
    auto health = c.Get("/api/app/health/");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);

    ::kill(pid, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "signal " << sig;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Once the process has exited, nothing follows the ready line.
    EXPECT_EQ(std::fgetc(lines), EOF);  // exactly one line
    std::fclose(lines);
  }
  // The second start found the first one's secret and database.
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "lumora.db"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lumora::testing

#include "../ai/tests/fake_provider.hpp"

namespace lumora::testing {
namespace {

// The fake provider holds each call for up to 300 × 100 ms = 30 s unless released, then answers
// 503.
TEST(Process, StopsPromptlyDuringALongReviewAndFinishesItAtTheNextStart) {
  char pattern[] = "/tmp/lumora-service-proc-XXXXXX";
  std::filesystem::path dir = ::mkdtemp(pattern);
  const auto data = dir / "data";
  std::filesystem::create_directories(data);
  ai::testing::FakeProvider provider;
  std::atomic<bool> release{false};
  std::atomic<bool> answered{false};
  provider.respond([&](const httplib::Request&, httplib::Response& res) {
    // A provider that takes its time: far longer than a stop may.
    for (int i = 0; i < 300 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    res.status = 503;
    answered = true;
  });
  // The provider is configured before the first start, so that instance sends its review there.
  std::ofstream(data / "ai.json") << Json{{"base_url", provider.base_url()}, {"model", "test-model"}}.dump();

  auto first = start_service(data);
  ASSERT_GT(first.port, 0);
  call(first.port, "POST", "send_phone_sms_code/", Json{{"mobile", "13800000041"}}, "");
  std::ifstream outbox(data / "sms-outbox.jsonl");
  std::string line;
  // The only code sent so far is on the outbox's first line.
  std::getline(outbox, line);
  auto login = call(first.port, "POST", "phone_login/",
                    Json{{"mobile", "13800000041"}, {"sms_code", Json::parse(line)["code"]}}, "");
  const std::string token = login["data"]["token"]["access"].get<std::string>();
  auto job =
      call(first.port, "POST", "jobs/", Json{{"title", "数据分析师"}, {"jd_text", "负责经营分析"}}, token)["data"];
  auto interview =
      call(first.port, "POST", "interviews/", Json{{"job", job["id"]}, {"interview_type", "text"}}, token)["data"];
  const std::string id = interview["id"].dump();
  call(
      first.port, "POST", "interviews/" + id + "/finish/",
      Json{{"transcript", Json::array({Json{{"role", "assistant"}, {"content", "请做自我介绍"}},
                                       Json{{"role", "user"}, {"content", "我做过三年数据分析，负责用户留存分析。"}}})},
           {"duration_seconds", 120}},
      token);
  // Waits up to 100 × 50 ms = 5 s for the review to reach the provider.
  for (int i = 0; i < 100 && provider.calls() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_GT(provider.calls(), 0) << "the review never reached the provider";

  ::kill(first.pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(first.pid, &status, 0), first.pid);
  // Order, not speed: the service was gone while the provider still held the review's call.
  EXPECT_FALSE(answered);
  EXPECT_TRUE(WIFEXITED(status));
  // Releasing the handler lets the fake provider finish its held call.
  release = true;

  // Next start without the provider: the review left waiting is written offline.
  std::filesystem::remove(data / "ai.json");
  auto second = start_service(data);
  ASSERT_GT(second.port, 0);
  std::string state;
  // Polls for up to 100 × 100 ms = 10 s.
  for (int i = 0; i < 100 && state != "completed"; ++i) {
    auto list = call(second.port, "GET", "interviews/", Json(), token)["data"];
    state = list.is_array() && !list.empty() ? list[0]["status"].get<std::string>() : "";
    if (state != "completed") std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(state, "completed");
  ::kill(second.pid, SIGTERM);
  ASSERT_EQ(::waitpid(second.pid, &status, 0), second.pid);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lumora::testing

namespace lumora::testing {
namespace {

// The second instance gets its own data directory but the first one's port.
TEST(Process, ASecondServiceOnATakenPortSaysSoAndLeaves) {
  char pattern[] = "/tmp/lumora-service-port-XXXXXX";
  std::filesystem::path dir = ::mkdtemp(pattern);
  auto first = start_service(dir / "first");
  ASSERT_GT(first.port, 0);

  int err[2];
  ASSERT_EQ(::pipe(err), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only stderr is captured, because that is where the refusal is written.
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  const std::string data = (dir / "second").string(), port = std::to_string(first.port);
  const char* argv[] = {LUMORA_SERVICE_BINARY, "--data-dir", data.c_str(), "--port", port.c_str(), nullptr};
  pid_t second = 0;
  ASSERT_EQ(posix_spawn(&second, argv[0], &actions, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(err[1]);
  std::string said;
  char buf[256];
  // Reads until end of file, which comes when the second process exits and its stderr closes.
  for (ssize_t got; (got = ::read(err[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(got));
  ::close(err[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(second, &status, 0), second);
  EXPECT_TRUE(WIFEXITED(status));
  // Failing to bind must end the process with a non-zero status, not leave it running.
  EXPECT_NE(WEXITSTATUS(status), 0);
  // The message must name the port and say it is already in use.
  EXPECT_NE(said.find("端口 " + port + " 已被占用"), std::string::npos) << said;

  ::kill(first.pid, SIGTERM);
  ::waitpid(first.pid, &status, 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lumora::testing
