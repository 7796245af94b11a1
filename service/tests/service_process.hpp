#pragma once
// The built service started as its own process, as scripts and other instances run it.
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "test_service.hpp"

extern char** environ;

namespace lumora::testing {

struct Running {
  pid_t pid = 0;
  int port = 0;
};

// Starts the service on a free port; `extra` are further arguments. Gives its pid and port once
// it printed its ready line (port 0 when it never did).
inline Running start_service(const std::filesystem::path& data, const std::vector<std::string>& extra = {}) {
  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> args = {LUMORA_SERVICE_BINARY, "--data-dir", data.string(), "--port", "0"};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Running r;
  EXPECT_EQ(posix_spawn(&r.pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  FILE* lines = ::fdopen(out[0], "r");
  char buf[256] = {};
  // Lines before the ready line (resumed work) are skipped.
  const std::string ready = "listening on http://127.0.0.1:";
  while (std::fgets(buf, sizeof buf, lines)) {
    std::string line(buf);
    const auto at = line.find(ready);
    if (at != std::string::npos) {
      r.port = std::stoi(line.substr(at + ready.size()));
      break;
    }
  }
  std::fclose(lines);
  return r;
}

inline Json call(int port, const std::string& method, const std::string& path, const Json& body,
                 const std::string& token) {
  httplib::Client c("127.0.0.1", port);
  httplib::Headers headers;
  if (!token.empty()) headers.emplace("Authorization", "JWT " + token);
  const std::string url = "/api/app/" + path;
  auto r = method == "GET"     ? c.Get(url, headers)
           : method == "PATCH" ? c.Patch(url, headers, body.dump(), "application/json")
                               : c.Post(url, headers, body.dump(), "application/json");
  if (!r) return Json();
  return Json::parse(r->body, nullptr, false);
}

}  // namespace lumora::testing
