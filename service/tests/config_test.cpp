/*
 * Tests how service configuration is parsed, and one admin command. parse_command_line takes
 * argument strings and an EnvLookup, so each case supplies its environment through env_of instead
 * of the real process environment. ScratchDir gives each test a temporary directory for config
 * files, removed when it goes out of scope. The precedence test adds one layer at a time: the file
 * alone, then environment and command line on top, then a default file found under
 * XDG_CONFIG_HOME.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/service_config.hpp"
#include "services/admin_commands.hpp"
#include "test_service.hpp"

namespace lumora::testing {
namespace {

// Creates a unique directory from the mkdtemp pattern; the destructor deletes it along with
// everything written into it.
struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    char pattern[] = "/tmp/lumora-config-XXXXXX";
    // mkdtemp fills in the XXXXXX of the local buffer and returns it; path copies the text before
    // the buffer goes out of scope.
    path = ::mkdtemp(pattern);
  }
  ~ScratchDir() { std::filesystem::remove_all(path); }
  // The temporary ofstream is flushed and closed at the end of the statement, so the file is
  // complete when its path is returned.
  std::filesystem::path write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name) << text;
    return path / name;
  }
};

// The lambda holds its own copy of vars, so the lookup outlives the map passed in; names not in it
// read as unset.
EnvLookup env_of(std::map<std::string, std::string> vars) {
  return [vars](const char* name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(ServiceConfig, CommandLineBeatsEnvironmentBeatsFileBeatsDefaults) {
  ScratchDir dir;
  const auto file = dir.write("service.json", R"({"listen":"0.0.0.0","port":9000,"data_dir":"/srv/from-file",
    "public_hosts":["a.example"],"ai":{"base_url":"http://llm/v1","model":"m"}})");
  // --port on the command line must win over both LUMORA_PORT and the file's port.
  const std::vector<std::string> args{"--config", file.string(), "--port", "9100"};

  auto only_file = parse_command_line({"--config", file.string()}, env_of({}));
  ASSERT_TRUE(only_file) << only_file.error();
  EXPECT_EQ(only_file->config.listen_address, "0.0.0.0");
  EXPECT_EQ(only_file->config.port, 9000);
  EXPECT_EQ(only_file->config.data_dir, "/srv/from-file");
  EXPECT_EQ(only_file->config.public_hosts, std::vector<std::string>{"a.example"});
  EXPECT_EQ(only_file->config.ai_settings["model"], "m");

  auto all = parse_command_line(args, env_of({{"LUMORA_PORT", "9050"},
                                              {"LUMORA_LISTEN", "127.0.0.1"},
                                              {"LUMORA_PUBLIC_HOSTS", "b.example, c.example"}}));
  ASSERT_TRUE(all) << all.error();
  EXPECT_EQ(all->config.port, 9100);                   // command line
  EXPECT_EQ(all->config.listen_address, "127.0.0.1");  // environment
  // LUMORA_PUBLIC_HOSTS is split on commas with the spaces trimmed, and it replaces the file's
  // list rather than adding to it.
  EXPECT_EQ(all->config.public_hosts, (std::vector<std::string>{"b.example", "c.example"}));
  EXPECT_EQ(all->config.data_dir, "/srv/from-file");  // file

  // The default file is read from the user's configuration directory when it exists.
  std::filesystem::create_directories(dir.path / "xdg" / "lumora");
  dir.write("xdg/lumora/service.json", R"({"port":9200})");
  // With no --config, the file is looked up as lumora/service.json under XDG_CONFIG_HOME.
  auto defaulted = parse_command_line({}, env_of({{"XDG_CONFIG_HOME", (dir.path / "xdg").string()}}));
  ASSERT_TRUE(defaulted) << defaulted.error();
  EXPECT_EQ(defaulted->config.port, 9200);
}

TEST(ServiceConfig, FaultyFilesAreRefusedWithTheirMember) {
  ScratchDir dir;
  struct Case {
    const char* text;
    const char* named;
  } cases[] = {
      {R"({"prot":8765})", "prot"},  {R"({"port":70000})", "port"}, {R"({"public_hosts":"a.example"})", "public_hosts"},
      {R"({"ai":"offline"})", "ai"}, {R"(not json)", "JSON"},
  };
  // Each bad file must fail with an error naming the offending member: an unknown key, a port
  // above 65535, wrong types for public_hosts and ai, or text that is not JSON.
  for (const auto& c : cases) {
    const auto file = dir.write("bad.json", c.text);
    auto result = parse_command_line({"--config", file.string()}, env_of({}));
    ASSERT_FALSE(result) << c.text;
    EXPECT_NE(result.error().find(c.named), std::string::npos) << result.error();
  }
  // A --config path that does not exist is an error, and so is a non-numeric LUMORA_PORT.
  EXPECT_FALSE(parse_command_line({"--config", (dir.path / "missing.json").string()}, env_of({})));
  EXPECT_FALSE(parse_command_line({}, env_of({{"LUMORA_PORT", "eighty"}})));
}

TEST(AdminCommands, CodePrintsTheNewestOutboxCodeForANumber) {
  TestService s;
  s.sign_in("13800000001");
  s.sign_in("13800000002");
  std::ostringstream out, err;
  // Codes exist for two numbers; code must print only the asked number's code, followed by a
  // newline.
  ASSERT_EQ(run_admin_command(s.ctx().config, {"code", "--mobile", "13800000001"}, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), s.outbox_code("13800000001") + "\n");

  std::ostringstream none_out, none_err;
  // Exit status is 1 with no output when the number has no code, and 2 when --mobile is missing.
  EXPECT_EQ(run_admin_command(s.ctx().config, {"code", "--mobile", "13900000000"}, none_out, none_err), 1);
  EXPECT_TRUE(none_out.str().empty());
  std::ostringstream usage_out, usage_err;
  EXPECT_EQ(run_admin_command(s.ctx().config, {"code"}, usage_out, usage_err), 2);
}

}  // namespace
}  // namespace lumora::testing
