#include <gtest/gtest.h>

#include "bridge_call.hpp"
#include "page_scripts.hpp"

namespace lumora::host {
namespace {

using nlohmann::json;

constexpr const char* kKey = "HelloWorldHelloWorld";
constexpr const char* kPage = "lumora://app/";

// update overwrites top-level members, so each case changes one field of an otherwise valid
// command call.
json call(json fields = json::object()) {
  json message = {{"key", kKey}, {"op", "command"}, {"name", "read_selected_file"}, {"args", {{"path", "/tmp/a.pdf"}}}};
  message.update(fields);
  return message;
}

TEST(BridgeCall, RefusesCallsWithoutTheRightKeyOrPage) {
  struct Case {
    const char* what;
    json message;
    const char* page;
    const char* error;
  };
  const Case cases[] = {
      {"no key",
       [] {
         json m = call();
         m.erase("key");
         return m;
       }(),
       kPage, "拒绝调用：命令密钥缺失或不符"},
      {"wrong key", call({{"key", "HelloWorldHelloWorlX"}}), kPage, "拒绝调用：命令密钥缺失或不符"},
      {"key not text", call({{"key", 12}}), kPage, "拒绝调用：命令密钥缺失或不符"},
      {"other origin", call(), "https://evil.example/", "拒绝调用：页面不属于本应用"},
      {"look-alike origin", call(), "lumora://app.evil/", "拒绝调用：页面不属于本应用"},
      {"not granted", call({{"op", "plugin:window|minimize"}}), kPage, "不允许的操作：plugin:window|minimize"},
      {"no command name",
       [] {
         json m = call();
         m.erase("name");
         return m;
       }(),
       kPage, "拒绝调用：缺少命令名称"},
      {"args not an object", call({{"args", json::array()}}), kPage, "拒绝调用：参数必须是对象"},
      {"not an object", json::array({kKey}), kPage, "拒绝调用：调用格式无效"},
  };
  for (const Case& c : cases) {
    const auto checked = check_bridge_call(c.message, kKey, c.page);
    ASSERT_FALSE(checked) << c.what;
    EXPECT_EQ(checked.error(), c.error) << c.what;
  }
}

TEST(BridgeCall, PassesGrantedCallsThrough) {
  // A deeper path under the app origin is accepted.
  const auto command = check_bridge_call(call(), kKey, "lumora://app/jobs");
  ASSERT_TRUE(command);
  EXPECT_EQ(command->op, "command");
  EXPECT_EQ(command->command, "read_selected_file");
  EXPECT_EQ(command->args, json({{"path", "/tmp/a.pdf"}}));

  // An op that needs no args gets an empty object rather than null.
  const auto fullscreen = check_bridge_call(json{{"key", kKey}, {"op", "plugin:window|set_fullscreen"}}, kKey, kPage);
  ASSERT_TRUE(fullscreen);
  EXPECT_EQ(fullscreen->args, json::object());
}

TEST(PageScripts, CarryTheKeyAndTheSystemNameAsStringLiterals) {
  // The quote and backslash in the key come out escaped. The placeholder must be gone from the
  // first of the four scripts.
  const auto scripts = page_scripts("linux", "a\"b\\c</script>");
  ASSERT_EQ(scripts.size(), 4u);
  EXPECT_NE(scripts[0].find(R"(const key = "a\"b\\c</script>";)"), std::string::npos);
  EXPECT_NE(scripts[0].find(R"(const os = "linux";)"), std::string::npos);
  EXPECT_EQ(scripts[0].find("__LUMORA_KEY__"), std::string::npos);
}

}  // namespace
}  // namespace lumora::host
