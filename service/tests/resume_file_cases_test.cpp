/*
 * Runs the shared "resume_file" contract table through check_resume_file, so the service refuses
 * the same files with the same messages as the interface. Each row gives the file's first bytes in
 * hex, a total size, a name and an expected outcome.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "contract_cases.hpp"
#include "services/resume_file_rules.hpp"

namespace lumora::testing {
namespace {

// The interface runs the same table before upload; the texts are the ones both show.
TEST(ResumeFileCases, TheServiceDecidesAsTheInterface) {
  const std::map<std::string, std::string> texts = {
      {"too_large", "简历文件不能超过 20MB"},
      {"bad_extension", "文件格式不支持，只能上传 PDF、PNG、JPG"},
      {"bad_content", "文件内容与扩展名不一致，请选择真实的 PDF、PNG 或 JPG 文件"},
  };
  for (const auto& c : contract::case_table("resume_file")) {
    SCOPED_TRACE(c.at("case").get<std::string>());
    std::string bytes = contract::bytes_of_hex(c.at("head_hex").get<std::string>());
    // Zero bytes pad the head up to the row's size, so size limits are tested without storing
    // large files in the table.
    bytes.resize(c.at("size").get<std::size_t>(), '\0');
    const auto checked = check_resume_file(c.at("name").get<std::string>(), bytes);
    const auto outcome = c.at("outcome").get<std::string>();
    if (outcome == "accepted") {
      EXPECT_TRUE(checked.has_value()) << checked.error();
    } else {
      ASSERT_FALSE(checked.has_value());
      // texts.at throws on an outcome name it does not know, which fails the test.
      EXPECT_EQ(checked.error(), texts.at(outcome));
    }
  }
}

}  // namespace
}  // namespace lumora::testing
