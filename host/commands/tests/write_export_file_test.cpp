/*
 * Tests write_export_file against SaveTargets in a fresh mkdtemp directory. A remembered target is
 * written once and then refused. Unremembered paths, folders, oversized content and unwritable
 * locations each fail with their own text, without creating files. An existing chosen file is
 * replaced outright.
 */
#include "write_export_file.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace lumora::commands {
namespace {

namespace fs = std::filesystem;

class WriteExportFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lumora-export-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
  SaveTargets targets_;
};

TEST_F(WriteExportFileTest, WritesOnlyWhereTheSaveDialogPointedAndOnlyOnce) {
  const auto chosen = dir_ / "面试复盘.md";
  const std::string text = targets_.remember(chosen);
  const std::string markdown = "# 面试复盘\n\n- 综合评分：78\n";
  ASSERT_TRUE(write_export_file(text, markdown, targets_).has_value());
  EXPECT_EQ(read(chosen), markdown);

  // The same path again, without a new dialog, is refused and leaves the file alone.
  const auto again = write_export_file(text, "changed", targets_);
  // take forgot the path on the first write, so the second write is refused before the file is
  // opened.
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error(), "无法写入文件：该位置不是在保存对话框中选取的");
  EXPECT_EQ(read(chosen), markdown);
}

TEST_F(WriteExportFileTest, RefusesUnchosenPathsDirectoriesAndHugeContent) {
  const auto other = dir_ / "other.md";
  EXPECT_EQ(write_export_file(other.string(), "x", targets_).error(), "无法写入文件：该位置不是在保存对话框中选取的");
  EXPECT_FALSE(fs::exists(other));

  const auto folder = dir_ / "folder.md";
  fs::create_directory(folder);
  EXPECT_EQ(write_export_file(targets_.remember(folder), "x", targets_).error(), "无法写入文件：所选位置不是普通文件");

  // One byte over kExportSizeLimit is refused before anything is created.
  const std::string huge(kExportSizeLimit + 1, 'a');
  const auto target = dir_ / "huge.md";
  EXPECT_EQ(write_export_file(targets_.remember(target), huge, targets_).error(), "导出内容过大");
  EXPECT_FALSE(fs::exists(target));

  const auto missing_dir = dir_ / "gone" / "x.md";
  // The parent directory is missing, so opening fails and the OS text follows the prefix.
  const auto failed = write_export_file(targets_.remember(missing_dir), "x", targets_);
  ASSERT_FALSE(failed.has_value());
  // rfind starting at position 0 checks only for the prefix.
  EXPECT_EQ(failed.error().rfind("写入文件失败：", 0), 0u) << failed.error();
}

TEST_F(WriteExportFileTest, ReplacesAnExistingFileTheUserAgreedToOverwrite) {
  const auto chosen = dir_ / "old.md";
  std::ofstream(chosen) << "a much longer old content that must not survive";
  // The old content is longer than the new. Opening with wb truncates, so no tail of the old
  // content survives.
  ASSERT_TRUE(write_export_file(targets_.remember(chosen), "新内容", targets_).has_value());
  EXPECT_EQ(read(chosen), "新内容");
}

}  // namespace
}  // namespace lumora::commands
