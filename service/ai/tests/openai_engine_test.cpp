// The OpenAI-compatible adapter against a fake provider on loopback.
#include "ai/openai/openai_engine.hpp"

#include "fake_provider.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>

namespace lumora::ai {
namespace {

using testing::FakeProvider;

// The same key goes into config_for and is searched for in error messages, which must not echo it.
const std::string kKey = "sk-test-secret-123456";

// Chat and speech recognition both point at the same fake base URL with separate model names.
// timeout_seconds defaults to 5, while connect_timeout_seconds is always 2.
AiConfig config_for(const std::string& base, long timeout_seconds = 5) {
  AiConfig c;
  c.chat = {base, kKey, "test-model"};
  c.speech_recognition = {base, kKey, "test-asr"};
  c.timeout_seconds = timeout_seconds;
  c.connect_timeout_seconds = 2;
  return c;
}

TEST(OpenAiEngine, SendsAChatRequestAndShapesTheJsonAnswer) {
  FakeProvider provider;
  // The fake returns responsibilities as one newline-separated string, which the engine must turn
  // into a list.
  provider.respond_with_content(
      R"({"title":"产品经理","company":"云帆","skills":["Axure","SQL"],"responsibilities":"负责规划\n推动落地"})");
  OpenAiEngine engine(config_for(provider.base_url()));
  auto out = engine.recognize_jd("产品经理 JD 原文");
  ASSERT_TRUE(out) << out.error().message;

  const auto req = provider.last();
  EXPECT_EQ(req.path, "/v1/chat/completions");
  EXPECT_EQ(req.get_header_value("Authorization"), "Bearer " + kKey);
  EXPECT_EQ(req.get_header_value("Content-Type"), "application/json");
  const Json sent = Json::parse(req.body);
  EXPECT_EQ(sent["model"], "test-model");
  // The request must ask for JSON output mode.
  EXPECT_EQ(sent["response_format"]["type"], "json_object");
  // Exactly a system prompt and a user message that carries the JD text.
  ASSERT_EQ(sent["messages"].size(), 2u);
  EXPECT_EQ(sent["messages"][0]["role"], "system");
  EXPECT_NE(sent["messages"][0]["content"].get<std::string>().find("绝不编造"), std::string::npos);
  EXPECT_NE(sent["messages"][1]["content"].get<std::string>().find("产品经理 JD 原文"), std::string::npos);

  EXPECT_EQ(out->tokens, 321);
  EXPECT_EQ(out->data["title"], "产品经理");
  // jd_text is the input JD, not anything from the reply.
  EXPECT_EQ(out->data["jd_text"], "产品经理 JD 原文");
  EXPECT_EQ(out->data["responsibilities"], Json({"负责规划", "推动落地"}));  // a text becomes a list
  // Missing fields still appear: requirements as an array and salary as an empty string.
  EXPECT_TRUE(out->data["requirements"].is_array());
  EXPECT_EQ(out->data["salary"], "");
}

TEST(OpenAiEngine, ReadsJsonWrappedInAFenceAndCarriesTheChatHistory) {
  FakeProvider provider;
  // The content is wrapped in a json code fence, which the engine must strip before parsing.
  provider.respond_with_content("```json\n{\"answer\":\"先讲背景\"}\n```");
  OpenAiEngine engine(config_for(provider.base_url()));
  const Json history = {{{"role", "user"}, {"content", "第一问"}}, {{"role", "assistant"}, {"content", "第一答"}}};
  auto out = engine.smart_answer({{"title", "Java"}}, Json(), "第二问", history);
  ASSERT_TRUE(out) << out.error().message;
  EXPECT_EQ(out->data["answer"], "先讲背景");
  const Json sent = Json::parse(provider.last().body);
  // Four messages: the system prompt, the two history turns in order, and one more for the new
  // question.
  ASSERT_EQ(sent["messages"].size(), 4u);
  EXPECT_EQ(sent["messages"][1]["content"], "第一问");
  EXPECT_EQ(sent["messages"][2]["role"], "assistant");
}

TEST(OpenAiEngine, PracticePromptsCarryTheResumeAndTheBank) {
  FakeProvider provider;
  provider.respond_with_content(R"({"score":71,"summary":"结构清楚","strengths":["有数据"],"suggestions":[]})");
  OpenAiEngine engine(config_for(provider.base_url()));
  // Only a project name is given, and it must reach the prompt body.
  const Json resume = {{"parsed_data", {{"projects", Json::array({Json{{"name", "订单中心分库分表"}}})}}}};
  auto analysis = engine.analyze_answer({{"content", "讲一次性能优化"}}, {{"title", "Go后端"}}, resume, "我做过优化");
  ASSERT_TRUE(analysis) << analysis.error().message;
  EXPECT_EQ(analysis->data["score"], 71);
  EXPECT_NE(provider.last().body.find("订单中心分库分表"), std::string::npos);

  provider.respond_with_content(R"({"questions":[{"content":"新题","answer_guide":"思路","importance":2}]})");
  QuestionRequest request;
  request.job = {{"title", "Go后端"}};
  // The bank question must appear in the prompt so the provider can avoid it.
  request.existing = Json::array({"已有的题目"});
  auto generated = engine.generate_questions(request);
  ASSERT_TRUE(generated) << generated.error().message;
  EXPECT_NE(provider.last().body.find("已有的题目"), std::string::npos);
}

TEST(OpenAiEngine, ReviewAlwaysHasTheShapeTheClientReads) {
  FakeProvider provider;
  provider.respond_with_content(
      R"({"score":"82","review":{"dimensions":{"专业能力":80,"沟通表达":{"score":90,"analysis":"清楚"}},"summary":"不错","highlights":"结构清晰"}})");
  OpenAiEngine engine(config_for(provider.base_url()));
  auto out = engine.review_interview({{"title", "Java"}}, Json::array(), 600);
  ASSERT_TRUE(out);
  // The string "82" is returned as the number 82.
  EXPECT_EQ(out->data["score"], 82);
  const auto& review = out->data["review"];
  // The dimensions object becomes an array of title/score entries, whichever of the two value
  // forms each key uses.
  ASSERT_EQ(review["dimensions"].size(), 2u);
  EXPECT_EQ(review["dimensions"][1]["title"], "沟通表达");
  EXPECT_EQ(review["dimensions"][1]["score"], 90);
  EXPECT_EQ(review["highlights"], Json({"结构清晰"}));
  // improvements is absent in the reply but must still be an array.
  EXPECT_TRUE(review["improvements"].is_array());
}

TEST(OpenAiEngine, ProviderErrorsBecomeChineseMessagesWithoutTheKey) {
  FakeProvider provider;
  // A 401 whose provider message contains the key.
  provider.respond([](const httplib::Request&, httplib::Response& res) {
    res.status = 401;
    res.set_content(R"({"error":{"message":"Incorrect API key provided: sk-test-secret-123456"}})", "application/json");
  });
  OpenAiEngine engine(config_for(provider.base_url()));
  auto out = engine.analyze_resume("简历");
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().kind, AiError::Kind::provider);
  // The message is rewritten in Chinese, naming the API key problem and the HTTP status, without
  // the key itself.
  EXPECT_NE(out.error().message.find("API 密钥"), std::string::npos);
  EXPECT_NE(out.error().message.find("HTTP 401"), std::string::npos);
  EXPECT_EQ(out.error().message.find(kKey), std::string::npos);

  provider.respond_with_content("这不是 JSON");
  auto garbled = engine.analyze_resume("简历");
  ASSERT_FALSE(garbled);
  // Content that is not JSON is reported as bad_output, not as a provider error.
  EXPECT_EQ(garbled.error().kind, AiError::Kind::bad_output);
}

TEST(OpenAiEngine, TimesOut) {
  FakeProvider provider;
  std::atomic<bool> answered{false};
  provider.respond([&](const httplib::Request&, httplib::Response& res) {
    // The handler sleeps 2.5 s against a 1 s request timeout, so the reply can arrive only after
    // the engine has returned.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    res.set_content("{}", "application/json");
    answered = true;
  });
  OpenAiEngine engine(config_for(provider.base_url(), 1));
  auto out = engine.recognize_jd("JD");
  // Order, not speed: the engine gave up while the provider was still working on the answer.
  EXPECT_FALSE(answered);
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().kind, AiError::Kind::timeout);
  EXPECT_NE(out.error().message.find("超时"), std::string::npos);
  EXPECT_EQ(provider.calls(), 1);  // a time-out is not retried
}

// A listener that drops the first connection unanswered and serves the second one.
class FlakyListener {
 public:
  // Binds loopback with port 0 so the system picks a free port, then reads it back with
  // getsockname.
  FlakyListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 4);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Accepts exactly two connections, then the thread ends.
    thread_ = std::thread([this] {
      for (int i = 0; i < 2; ++i) {
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        ++accepted_;
        // The first connection is closed without reading or replying. Only the second gets an
        // answer.
        if (i == 1) {
          char buf[65536];
          std::string got;
          // Reads only up to the end of the headers; any body is ignored.
          while (got.find("\r\n\r\n") == std::string::npos) {
            const auto n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<std::size_t>(n));
          }
          const std::string body =
              R"({"choices":[{"message":{"content":"{\"answer\":\"重试成功\"}"}}],"usage":{"total_tokens":7}})";
          const std::string reply =
              "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
              "Content-Length: " +
              std::to_string(body.size()) + "\r\n\r\n" + body;
          (void)::write(c, reply.data(), reply.size());
        }
        ::close(c);
      }
    });
  }
  // Shutting down the listening socket lets a thread still blocked in accept return, so join does
  // not hang when fewer than two connections came.
  ~FlakyListener() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
  }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1"; }
  int accepted() const { return accepted_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  // Atomic because the test thread reads it while the listener thread increments it.
  std::atomic<int> accepted_{0};
  std::thread thread_;
};

TEST(OpenAiEngine, RetriesOnceAfterAConnectionFailure) {
  FlakyListener flaky;
  OpenAiEngine engine(config_for(flaky.base_url()));
  auto out = engine.answer_question({{"content", "题目"}}, Json::object(), Json());
  ASSERT_TRUE(out) << out.error().message;
  EXPECT_EQ(out->data["answer"], "重试成功");
  // Two accepts: the dropped attempt plus exactly one retry.
  EXPECT_EQ(flaky.accepted(), 2);
}

TEST(OpenAiEngine, UnreachableProviderGivesAClearMessage) {
  // A port nobody listens on: bind one, then close it.
  int port = 0;
  {
    // Binds an ephemeral port only to learn a free number, then closes it so nothing is listening
    // there.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    ::close(fd);
  }
  OpenAiEngine engine(config_for("http://127.0.0.1:" + std::to_string(port) + "/v1"));
  auto out = engine.recognize_jd("JD");
  ASSERT_FALSE(out);
  // A refused connection is reported as unreachable with a "cannot connect" message.
  EXPECT_EQ(out.error().kind, AiError::Kind::unreachable);
  EXPECT_NE(out.error().message.find("无法连接"), std::string::npos);
}

TEST(OpenAiEngine, TranscribesThroughAudioTranscriptions) {
  FakeProvider provider;
  provider.respond([](const httplib::Request& req, httplib::Response& res) {
    // The audio must go as a multipart file named answer.wav, alongside a model field holding the
    // speech model.
    ASSERT_TRUE(req.has_file("file"));
    EXPECT_EQ(req.get_file_value("file").filename, "answer.wav");
    EXPECT_EQ(req.get_file_value("file").content.substr(0, 4), "RIFF");
    EXPECT_EQ(req.get_file_value("model").content, "test-asr");
    res.set_content(R"({"text":" 我负责订单系统。 "})", "application/json");
  });
  OpenAiEngine engine(config_for(provider.base_url()));
  // The explicit length of 16 keeps the embedded NUL bytes in the string.
  auto out = engine.transcribe(std::string("RIFF\0\0\0\0WAVEfmt ", 16));
  ASSERT_TRUE(out) << out.error().message;
  EXPECT_EQ(provider.last().path, "/v1/audio/transcriptions");
  // The surrounding spaces in the provider's text are trimmed.
  EXPECT_EQ(out->data["text"], "我负责订单系统。");
}

}  // namespace
}  // namespace lumora::ai
