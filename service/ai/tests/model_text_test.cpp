// Reading a model's text: JSON in fences or prose, plain text for free-text answers, and the
// readable part of an answer still being written.
#include "ai/openai/model_output.hpp"
#include "ai/openai/visible_text.hpp"

#include <gtest/gtest.h>

namespace lumora::ai {
namespace {

const std::vector<std::string> kKeys = {"answer", "content"};

TEST(ModelOutput, FreeTextIsReadFromJsonFencesOrPlainText) {
  struct Case {
    std::string content;
    Json expected;
  };
  const std::vector<Case> cases = {
      {R"({"answer":"先讲背景"})", Json{{"answer", "先讲背景"}}},
      {"```json\n{\"content\":\"用数据说话\"}\n```", Json{{"content", "用数据说话"}}},
      {"好的，下面是回答：{\"answer\":\"分三步\"} 希望有帮助", Json{{"answer", "分三步"}}},
      {"  直接回答：先讲背景。\n再讲结果。 ", Json{{"answer", "直接回答：先讲背景。\n再讲结果。"}}},
      {"```\n纯文本放在代码块里\n```", Json{{"answer", "纯文本放在代码块里"}}},
      // Code of its own inside a plain answer is kept, not taken for a fence around it.
      {"```go\nfunc main() {}\n```\n说明：入口函数", Json{{"answer", "```go\nfunc main() {}\n```\n说明：入口函数"}}},
      {"用 map{key: value} 存", Json{{"answer", "用 map{key: value} 存"}}},
      // An object without the text is no text to show: the shapes then find the answer empty.
      {R"({"score": 3})", Json{{"score", 3}}},
      {"评分：{\"score\": 3}", Json{{"answer", "评分：{\"score\": 3}"}}},
      {"   ", Json()},
  };
  for (const auto& c : cases) EXPECT_EQ(free_text_reply(c.content, kKeys), c.expected) << c.content;
}

TEST(ModelOutput, StructuredAnswersTakeTheFirstWholeObject) {
  EXPECT_EQ(first_json_object("```json\n{\"score\": 80, \"tips\": \"{不是对象}\"}\n```"),
            Json({{"score", 80}, {"tips", "{不是对象}"}}));
  EXPECT_EQ(first_json_object("结果：{\"a\":1} 以及 {\"b\":2}"), Json({{"a", 1}}));
  EXPECT_EQ(first_json_object("{broken {\"a\":{\"b\":2}}"), Json({{"a", {{"b", 2}}}}));
  EXPECT_TRUE(first_json_object("没有 JSON").is_null());
}

// Fed one byte at a time or in two halves, the readable text only grows and ends as expected.
TEST(VisibleText, ShowsOnlyWhatALaterPieceCannotTakeBack) {
  struct Case {
    std::string content;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {R"({"answer": "第一行\n第二行 \"引号\" \u4f60\ud83d\ude00"})", "第一行\n第二行 \"引号\" 你😀"},
      {"```json\n{\"score\":1,\"content\":\"只看这里\"}\n```", "只看这里"},
      {"纯文本，带 `代码` 和结尾\n```", "纯文本，带 `代码` 和结尾\n"},
      {"```\n围起来的文本\n```", "围起来的文本\n"},
      {R"({"score": 5})", ""},
  };
  for (const auto& c : cases) {
    for (std::size_t split : {std::size_t{1}, c.content.size() / 2}) {
      VisibleText visible(kKeys);
      std::string seen;
      for (std::size_t i = 0; i < c.content.size(); i += split) {
        const std::string added = visible.feed(std::string_view(c.content).substr(i, split));
        seen += added;
        EXPECT_EQ(added.find('\\'), std::string::npos) << c.content;  // never half an escape
      }
      EXPECT_EQ(seen, c.shown) << c.content << " in pieces of " << split;
    }
  }
}

}  // namespace
}  // namespace lumora::ai
