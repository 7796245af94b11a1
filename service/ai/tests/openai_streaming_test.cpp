// Streamed answers from an OpenAI-compatible provider on loopback: pieces as they come, and each
// way a stream can go wrong.
#include "ai/openai/openai_engine.hpp"
#include "ai/text/utf8.hpp"

#include "fake_provider.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace lumora::ai {
namespace {

using testing::FakeProvider;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Builds the engine's settings around the fake provider's URL: a 10 s limit on the whole call, 2 s
// to connect and a 1 s limit on silence between streamed pieces. The failure cases override only
// the whole-call limit, so the silence limit and the whole-call limit can be tested apart. The key
// also appears in the fake's error bodies, so the expected messages can show it masked as ***.
AiConfig config_for(const std::string& base, long timeout_seconds = 10, long gap_seconds = 1) {
  AiConfig c;
  c.chat = {base, "sk-stream-secret-9876", "test-model"};
  c.timeout_seconds = timeout_seconds;
  c.connect_timeout_seconds = 2;
  c.stream_gap_seconds = gap_seconds;
  return c;
}

// What a reader of the pieces saw, and when.
struct Reader {
  // Kept in step with times: times[i] is the moment pieces[i] reached the reader.
  std::vector<std::string> pieces;
  std::vector<Clock::time_point> times;
  int keep = -1;  // pieces taken before leaving; -1 stays to the end
  // The callback captures this, so the Reader must outlive the engine call. Its return value says
  // whether to go on. With keep = 2 the first piece leaves size 1 < 2 (go on) and the second
  // leaves 2 < 2 false (stop). Empty pieces are neither stored nor counted toward keep, but they
  // still get the same answer.
  TextPieces sink() {
    return [this](std::string_view piece) {
      if (piece.empty()) return keep < 0 || static_cast<int>(pieces.size()) < keep;
      pieces.emplace_back(piece);
      times.push_back(Clock::now());
      return keep < 0 || static_cast<int>(pieces.size()) < keep;
    };
  }
  // Joins the pieces in arrival order, which is the text a reader would have seen shown.
  std::string text() const {
    std::string all;
    for (const auto& p : pieces) all += p;
    return all;
  }
};

// One fixed turn input for the interviewer test, where only the stream handling is checked.
const InterviewTurnInput kTurn{Json{{"title", "Go后端"}}, Json(), Json::array(), 20, 0, "标准"};

// The four pieces split a JSON object, including its escaped \n, across piece boundaries. The
// reader must still get only the decoded content value, with a real newline.
TEST(OpenAiStreaming, PiecesArriveAsTheProviderWritesThemAndTheWholeIsKept) {
  FakeProvider provider;
  provider.stream_content({"{\"content\":\"你好，", "请先介绍", "一下\\n你最近的", "项目。\"}"},
                          {.gap = milliseconds(150), .total_tokens = 77});
  OpenAiEngine engine(config_for(provider.base_url()));
  Reader reader;
  const auto started = Clock::now();
  auto out = engine.interviewer_turn_streamed(kTurn, reader.sink());
  const auto ended = Clock::now();
  ASSERT_TRUE(out) << out.error().message;

  // The last request the fake received must have asked for a stream in both its body and its
  // Accept header.
  const Json sent = Json::parse(provider.last().body);
  EXPECT_EQ(sent["stream"], true);
  EXPECT_EQ(provider.last().get_header_value("Accept"), "text/event-stream");
  EXPECT_EQ(reader.text(), "你好，请先介绍一下\n你最近的项目。");
  EXPECT_EQ(out->data["content"], "你好，请先介绍一下\n你最近的项目。");
  // The total comes from the count the provider reports at the end of the stream.
  EXPECT_EQ(out->tokens, 77);
  // The first words were handed on long before the provider finished.
  ASSERT_GE(reader.pieces.size(), 3u);
  // With 150 ms between pieces, the first piece arrives at about 0 ms and the last at about 450
  // ms. So the first must be seen within 300 ms, and the call must end more than 300 ms after it.
  EXPECT_LT(reader.times.front() - started, milliseconds(300));
  EXPECT_GT(ended - reader.times.front(), milliseconds(300));
}

// In each case the stored answer and the streamed text agree. A fence, a JSON wrapper and its key
// are stripped even when the closing backtick arrives alone in the last piece.
TEST(OpenAiStreaming, PlainTextAndFencedAnswersStreamAsText) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"plain text", {"先讲背景，", "再讲**结果**。"}, "先讲背景，再讲**结果**。"},
      {"fenced JSON", {"```json\n{\"ans", "wer\":\"用 STAR", " 结构\"}\n``", "`"}, "用 STAR 结构"},
      {"fenced text", {"```\n第一步", "\n第二步\n```"}, "第一步\n第二步"},
  };
  for (const auto& c : cases) {
    FakeProvider provider;
    provider.stream_content(c.pieces);
    OpenAiEngine engine(config_for(provider.base_url()));
    Reader reader;
    auto out = engine.answer_question_streamed({{"content", "讲一次优化"}}, Json::object(), Json(), reader.sink());
    ASSERT_TRUE(out) << c.name << ": " << out.error().message;
    EXPECT_EQ(out->data["answer"], c.shown) << c.name;
    // What was shown on the way is what is kept, give or take the closing whitespace.
    EXPECT_EQ(text::trim(reader.text()), c.shown) << c.name;
    EXPECT_GT(out->tokens, 0) << c.name;  // estimated when the provider counts nothing
  }
}

// Each case sets up the fake, runs one streamed answer and checks the exact message and that the
// call ended within the case's bound.
TEST(OpenAiStreaming, EachFailureGetsItsOwnChineseLine) {
  struct Case {
    const char* name;
    std::function<void(FakeProvider&)> arrange;
    std::string message;
    milliseconds within;
    long timeout_seconds = 10;
  };
  // Returns an arrange step that replies once with the given status. An empty retry_after means no
  // Retry-After header. The body echoes the key, and the expected lines show the provider's
  // message passed on with the key replaced. The 20 in Retry-After becomes the wait named in the
  // 429 line.
  const auto refusal = [](int status, const char* retry_after) {
    return [=](FakeProvider& p) {
      p.respond([=](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        if (*retry_after) res.set_header("Retry-After", retry_after);
        res.set_content(R"({"error":{"message":"nope for sk-stream-secret-9876"}})", "application/json");
      });
    };
  };
  const std::vector<Case> cases = {
      {"key refused", refusal(401, ""), "AI 服务拒绝了访问，请检查 API 密钥（HTTP 401）：nope for ***",
       milliseconds(3000)},
      {"rate limited", refusal(429, "20"), "AI 服务请求过于频繁或额度不足，请 20 秒后重试（HTTP 429）：nope for ***",
       milliseconds(3000)},
      {"server error", refusal(500, ""), "AI 服务返回错误（HTTP 500）：nope for ***", milliseconds(3000)},
      {"dropped half-way",
       [](FakeProvider& p) {
         // The connection is cut after two of the four pieces. The result is a failure, not the
         // half answer.
         p.stream_content({"{\"answer\":\"一", "二", "三", "四\"}"}, {.drop_after = 2});
       },
       "AI 服务的回答中途断开，请重试", milliseconds(3000)},
      // The whole time-out is 10 s; the silence ends the call after the 1 s gap allowed.
      {"stalled",
       [](FakeProvider& p) {
         // The within bound of 3.5 s is below the 4 s stall, so only the silence limit can end
         // this call in time.
         p.stream_content({"{\"answer\":\"一", "二\"}"}, {.stall_after = 1, .stall = milliseconds(4000)});
       },
       "AI 服务响应超时，请稍后重试", milliseconds(3500)},
      // Pieces keep coming, but the whole answer takes longer than the 2 s allowed.
      {"slow throughout",
       [](FakeProvider& p) { p.stream_content(std::vector<std::string>(10, "慢"), {.gap = milliseconds(600)}); },
       "AI 服务响应超时，请稍后重试", milliseconds(3000), 2},
  };
  for (const auto& c : cases) {
    FakeProvider provider;
    c.arrange(provider);
    // Only the whole-call limit varies by case. In the slow case, 10 pieces at 600 ms take about 6
    // s: each gap stays under the 1 s silence limit, but the total passes the 2 s limit.
    OpenAiEngine engine(config_for(provider.base_url(), c.timeout_seconds));
    Reader reader;
    const auto started = Clock::now();
    auto out = engine.answer_question_streamed({{"content", "题"}}, Json::object(), Json(), reader.sink());
    ASSERT_FALSE(out) << c.name;
    EXPECT_EQ(out.error().message, c.message) << c.name;
    EXPECT_LT(Clock::now() - started, c.within) << c.name;
  }
}

// A sink that stops after two pieces turns the call into a cancelled error rather than a partial
// result. The fake must report no finished stream after a further 500 ms.
TEST(OpenAiStreaming, AReaderWhoLeavesEndsTheProviderRequest) {
  FakeProvider provider;
  std::vector<std::string> pieces(20, "很长的回答，");
  // Wraps the twenty pieces into one JSON answer: the opening goes on the first piece and the
  // closing on the last.
  pieces.front() = "{\"answer\":\"" + pieces.front();
  pieces.back() += "\"}";
  provider.stream_content(pieces, {.gap = milliseconds(100)});
  OpenAiEngine engine(config_for(provider.base_url()));
  Reader reader;
  reader.keep = 2;
  auto out = engine.answer_question_streamed({{"content", "题"}}, Json::object(), Json(), reader.sink());
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().kind, AiError::Kind::cancelled);
  EXPECT_EQ(reader.pieces.size(), 2u);
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_EQ(provider.streams_finished(), 0);
}

// The fake answers with an ordinary whole response to the streaming request. The engine still
// returns it, hands the same text to the reader and keeps the provider's token count.
TEST(OpenAiStreaming, AProviderThatIgnoresStreamingStillAnswersWhole) {
  FakeProvider provider;
  provider.respond_with_content("直接给出的纯文本回答", 99);
  OpenAiEngine engine(config_for(provider.base_url()));
  Reader reader;
  auto out = engine.smart_answer_streamed({{"title", "Java"}}, Json(), "怎么准备", Json::array(), reader.sink());
  ASSERT_TRUE(out) << out.error().message;
  EXPECT_EQ(out->data["answer"], "直接给出的纯文本回答");
  EXPECT_EQ(reader.text(), "直接给出的纯文本回答");
  EXPECT_EQ(out->tokens, 99);
}

}  // namespace
}  // namespace lumora::ai
