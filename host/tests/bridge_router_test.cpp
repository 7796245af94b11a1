/*
 * Drives BridgeRouter::handle with one fake that stands in for all five primitive interfaces.
 * Every primitive call and every reply is appended to one log, so each case checks what the router
 * asked for, in which order, and what it answered. The fakes finish synchronously, so a
 * primitive's callback and the resulting reply land in the log before handle returns. The cases
 * cover argument parsing leniency, refusals that never reach a primitive, and ops that must answer
 * before acting.
 */
#include <gtest/gtest.h>

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bridge_router.hpp"

namespace lumora::host {
namespace {

using nlohmann::json;
using Log = std::vector<std::string>;

constexpr const char* kKey = "HelloWorldHelloWorld";
constexpr const char* kPage = "lumora://app/jobs";

// How the fake primitives answer in one case.
struct Knobs {
  // Defaults describe the success path; each case overrides only the knob it tests with designated
  // initialisers.
  std::vector<std::filesystem::path> picked{"/home/u/a.pdf", "/home/u/b.pdf"};
  std::optional<std::filesystem::path> saved{"/home/u/out.md"};
  bool yes = false;
  bool button_down = true;
  bool reached = true;
  std::expected<void, std::string> opened{};
};

// Every primitive and the reply write to one log, so the order of answer and action shows.
class FakeReply final : public BridgeReply {
 public:
  explicit FakeReply(Log& log) : log_(log) {}
  void value(const json& value) override { log_.push_back("value " + value.dump()); }
  void text(std::string_view text) override { log_.push_back("text " + std::string(text)); }
  void failure(std::string_view text) override { log_.push_back("failure " + std::string(text)); }
  // Always alive, so the router never has a reason to drop a reply.
  bool page_alive() const override { return true; }

 private:
  Log& log_;
};

// Renders filters as " name(ext;ext;)". An empty list renders as nothing, so a log line shows
// whether a filter reached the dialog.
std::string filters_text(const std::vector<FileFilter>& filters) {
  std::string text;
  for (const FileFilter& filter : filters) {
    text += " " + filter.name + "(";
    for (const std::string& extension : filter.extensions) text += extension + ";";
    text += ")";
  }
  return text;
}

// One object implements every interface, and route passes it five times. Every log line therefore
// goes to the same place.
class FakePrimitives final : public CommandRunner,
                             public CommandGateway,
                             public Dialogs,
                             public WindowOperations,
                             public SystemHandler {
 public:
  FakePrimitives(Log& log, Knobs knobs) : log_(log), knobs_(std::move(knobs)) {}

  // Answers synchronously with a fixed text, so a command case logs the run and then "text
  // result-address".
  void run(std::string_view name, const json& args, SharedReply reply) override {
    log_.push_back("run " + std::string(name) + " " + args.dump());
    reply->text("result-address");
  }
  // Logs but never calls done.
  void dispatch(std::string_view, const json&, Done) override { log_.push_back("dispatch"); }
  // The prefixes show that the router hands the page the returned tokens, not the raw paths.
  std::string remember_picked(const std::filesystem::path& path) override { return "picked:" + path.string(); }
  std::string remember_save_target(const std::filesystem::path& path) override { return "target:" + path.string(); }

  // The title appears even when empty, and flags appear only when set. That is why "open " with a
  // trailing space means no title and no flags.
  void open(const OpenFileOptions& options, Picked done) override {
    log_.push_back("open " + options.title + (options.multiple ? " multiple" : "") +
                   (options.directory ? " directory" : "") + filters_text(options.filters));
    done(knobs_.picked);
  }
  void save(const SaveFileOptions& options, Saved done) override {
    log_.push_back("save " + options.title + " name=" + options.default_name +
                   (options.filter ? filters_text({*options.filter}) : ""));
    done(knobs_.saved);
  }
  void message(const std::string& text, Closed done) override {
    log_.push_back("message " + text);
    done();
  }
  void confirm(const std::string& text, Answered done) override {
    log_.push_back("confirm " + text);
    done(knobs_.yes);
  }

  // Returning button_down = false makes the router answer with the no-press failure instead of
  // null.
  bool start_dragging() override {
    log_.push_back("drag");
    return knobs_.button_down;
  }
  void toggle_maximize() override { log_.push_back("toggle maximize"); }
  void request_close() override { log_.push_back("request close"); }
  void destroy() override { log_.push_back("destroy"); }
  // Reports knobs_.reached as whether the state change happened, which decides between null and
  // the fullscreen failure.
  void set_fullscreen(bool on, Settled done) override {
    log_.push_back(on ? "fullscreen on" : "fullscreen off");
    done(knobs_.reached);
  }
  void listen_close_requests(bool on) override { log_.push_back(on ? "listen on" : "listen off"); }

  std::expected<void, std::string> open(const std::string& address) override {
    log_.push_back("system " + address);
    return knobs_.opened;
  }

 private:
  Log& log_;
  Knobs knobs_;
};

// Args are left out entirely when null, so the cases can test ops called without any args member.
json call(const char* op, json args = nullptr) {
  json message = {{"key", kKey}, {"op", op}};
  if (!args.is_null()) message["args"] = std::move(args);
  return message;
}

// The page defaults to one under the app origin, and the knobs default to the success path.
struct Case {
  const char* what;
  json message;
  Log expected;
  Knobs knobs{};
  const char* page = kPage;
};

// Each case gets a fresh log and fresh fakes. The reply writes to the same log, so an answer that
// comes before its action shows up first.
Log route(const Case& c) {
  Log log;
  FakePrimitives fakes(log, c.knobs);
  BridgeRouter router(kKey, {fakes, fakes, fakes, fakes, fakes});
  router.handle(c.message, c.page, std::make_shared<FakeReply>(log));
  return log;
}

TEST(BridgeRouter, AnswersEachOperationThroughItsPrimitive) {
  // The numeric extension 3 is dropped while "pdf" and "PDF" keep their order and case. A
  // non-object filter like "junk" is dropped too.
  const json pdf_filters = {{"name", "PDF"}, {"extensions", {"pdf", 3, "PDF"}}};
  // Lenient parsing is shown case by case. A "multiple" that is not a boolean yields the first
  // pick as a single value. Options that are not an object fall back to defaults. If the first
  // save filter is not an object, no filter is used, even when a valid one follows; of two valid
  // filters only the first reaches the dialog. A cancelled dialog answers null. Close and destroy
  // reply before acting. Fullscreen needs a real boolean. Listen accepts only close-requested.
  // Refused links, wrong keys and foreign pages never reach a primitive.
  const Case cases[] = {
      {"command",
       [] {
         json m = call("command", {{"path", "/tmp/a.pdf"}});
         m["name"] = "read_selected_file";
         return m;
       }(),
       {R"(run read_selected_file {"path":"/tmp/a.pdf"})", "text result-address"}},
      {"open several",
       call("plugin:dialog|open",
            {{"options", {{"title", "选择简历"}, {"multiple", true}, {"filters", {pdf_filters, "junk"}}}}}),
       {"open 选择简历 multiple PDF(pdf;PDF;)", R"(value ["picked:/home/u/a.pdf","picked:/home/u/b.pdf"])"}},
      {"open one",
       call("plugin:dialog|open", {{"options", {{"directory", true}, {"multiple", "yes"}}}}),
       {"open  directory", R"(value "picked:/home/u/a.pdf")"}},
      {"open cancelled",
       call("plugin:dialog|open", {{"options", {{"multiple", true}}}}),
       {"open  multiple", "value null"},
       {.picked = {}}},
      {"open without options",
       call("plugin:dialog|open", {{"options", "选择"}}),
       {"open ", R"(value "picked:/home/u/a.pdf")"}},
      {"save",
       call("plugin:dialog|save",
            {{"options", {{"title", "导出"}, {"defaultName", "报告.md"}, {"filters", {pdf_filters, pdf_filters}}}}}),
       {"save 导出 name=报告.md PDF(pdf;PDF;)", R"(value "target:/home/u/out.md")"}},
      {"save, first filter not an object",
       call("plugin:dialog|save", {{"options", {{"filters", {"md", pdf_filters}}}}}),
       {"save  name=", R"(value "target:/home/u/out.md")"}},
      {"save cancelled", call("plugin:dialog|save"), {"save  name=", "value null"}, {.saved = std::nullopt}},
      {"message", call("plugin:dialog|message", {{"message", "已保存"}}), {"message 已保存", "value null"}},
      {"message not text", call("plugin:dialog|message", {{"message", 5}}), {"message ", "value null"}},
      {"confirm yes",
       call("plugin:dialog|confirm", {{"message", "删除？"}}),
       {"confirm 删除？", "value true"},
       {.yes = true}},
      {"confirm no", call("plugin:dialog|confirm", {{"message", "删除？"}}), {"confirm 删除？", "value false"}},
      {"open link",
       call("plugin:shell|open", {{"path", "https://example.com/a"}}),
       {"system https://example.com/a", "value null"}},
      {"link the rule refuses",
       call("plugin:shell|open", {{"path", "file:///etc/passwd"}}),
       {"failure 不允许用系统程序打开该地址"}},
      {"link without path", call("plugin:shell|open"), {"failure 不允许用系统程序打开该地址"}},
      {"link the desktop cannot open",
       call("plugin:shell|open", {{"path", "mailto:a@example.com"}}),
       {"system mailto:a@example.com", "failure 打不开"},
       {.opened = std::unexpected("打不开")}},
      {"drag", call("plugin:window|start_dragging"), {"drag", "value null"}},
      {"drag without a press",
       call("plugin:window|start_dragging"),
       {"drag", "failure 无法拖动窗口：鼠标左键没有按下"},
       {.button_down = false}},
      {"maximize", call("plugin:window|internal_toggle_maximize"), {"toggle maximize", "value null"}},
      {"close answers first", call("plugin:window|close"), {"value null", "request close"}},
      {"destroy answers first", call("plugin:window|destroy"), {"value null", "destroy"}},
      {"fullscreen", call("plugin:window|set_fullscreen", {{"value", true}}), {"fullscreen on", "value null"}},
      {"fullscreen not reached",
       call("plugin:window|set_fullscreen", {{"value", false}}),
       {"fullscreen off", "failure 窗口没有响应全屏切换"},
       {.reached = false}},
      {"fullscreen without value", call("plugin:window|set_fullscreen"), {"failure 全屏参数无效"}},
      {"fullscreen value not a flag",
       call("plugin:window|set_fullscreen", {{"value", "true"}}),
       {"failure 全屏参数无效"}},
      {"listen", call("plugin:event|listen", {{"event", "close-requested"}}), {"listen on", "value null"}},
      {"unlisten", call("plugin:event|unlisten", {{"event", "close-requested"}}), {"listen off", "value null"}},
      {"listen to another event",
       call("plugin:event|listen", {{"event", "resize"}}),
       {"failure 不支持的窗口事件：resize"}},
      {"unknown operation", call("plugin:window|minimize"), {"failure 不允许的操作：plugin:window|minimize"}},
      {"wrong key",
       [] {
         json m = call("plugin:window|close");
         m["key"] = "HelloWorldHelloWorlX";
         return m;
       }(),
       {"failure 拒绝调用：命令密钥缺失或不符"}},
      {"foreign page",
       call("plugin:window|close"),
       {"failure 拒绝调用：页面不属于本应用"},
       {},
       "https://evil.example/"},
  };
  for (const Case& c : cases) EXPECT_EQ(route(c), c.expected) << c.what;
}

}  // namespace
}  // namespace lumora::host
