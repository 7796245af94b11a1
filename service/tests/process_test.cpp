// The program as scripts and browser tests start it: one ready line, then a clean stop.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "test_service.hpp"

extern char** environ;

namespace lumora::testing {
namespace {

TEST(Process, PrintsItsAddressAndStopsCleanlyOnSignals) {
  char pattern[] = "/tmp/lumora-service-proc-XXXXXX";
  std::filesystem::path dir = ::mkdtemp(pattern);
  for (int sig : {SIGTERM, SIGINT}) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string data = (dir / "data").string();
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
    EXPECT_EQ(std::fgetc(lines), EOF);  // exactly one line
    std::fclose(lines);
  }
  // The second start found the first one's secret and database.
  EXPECT_TRUE(std::filesystem::exists(dir / "data" / "lumora.db"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lumora::testing
