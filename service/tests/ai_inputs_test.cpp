// The resume photo is taken out of everything the routes hand the AI engine.
#include "services/ai_inputs.hpp"

#include <gtest/gtest.h>

namespace lumora {
namespace {

// A data URI image string. The tests check that it disappears from the outputs, not what it holds.
const std::string kPhoto = "data:image/jpeg;base64,/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDA==";

TEST(AiInputs, ResumeRecordsLoseThePhotoAndKeepTheRest) {
  const Json record = {{"id", 7},
                       {"parsed_text", "张伟 Java"},
                       {"parsed_data", {{"name", "张伟"}, {"avatar", kPhoto}, {"resume_photo_url", "http://x/p.jpg"}}}};
  // Both avatar and resume_photo_url are dropped from parsed_data, while name and parsed_text come
  // through unchanged.
  const auto clean = photo_free_resume(record);
  ASSERT_TRUE(clean);
  EXPECT_EQ((*clean)["parsed_data"], Json({{"name", "张伟"}}));
  EXPECT_EQ((*clean)["parsed_text"], "张伟 Java");
  // An absent record gives an empty optional, and a null parsed_data is returned as it was.
  EXPECT_FALSE(photo_free_resume(std::nullopt));
  EXPECT_EQ(photo_free_resume(Json{{"id", 1}, {"parsed_data", nullptr}}), (Json{{"id", 1}, {"parsed_data", nullptr}}));
}

TEST(AiInputs, TextsLoseInlinePicturesAndProfileMembers) {
  const struct {
    std::string in;
    std::string must_keep;
  } rows[] = {
      {R"({"name":"张伟","avatar":")" + kPhoto + R"(","summary":"热爱技术"})", "热爱技术"},
      {"  {\"parsed_data\":{\"avatar\":\"" + kPhoto + "\",\"name\":\"李雷\"}}", "李雷"},
      {"姓名：王芳\n头像：" + kPhoto + "\n求职意向：数据分析师", "求职意向：数据分析师"},
      {"{not json " + kPhoto + " 王芳", "王芳"},
  };
  // The inputs put the photo in JSON, in JSON with leading spaces, in plain text and in broken
  // JSON. Each output must lose both the base64 data and the word avatar while keeping the named
  // text.
  for (const auto& row : rows) {
    const auto out = photo_free_text(row.in);
    EXPECT_EQ(out.find("base64"), std::string::npos) << row.in;
    EXPECT_EQ(out.find("avatar"), std::string::npos) << row.in;
    EXPECT_NE(out.find(row.must_keep), std::string::npos) << row.in;
  }
}

}  // namespace
}  // namespace lumora
