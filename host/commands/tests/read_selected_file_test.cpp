/*
 * Tests read_selected_file in a fresh mkdtemp directory per test. It covers the size limit at its
 * exact boundary, links, folders, missing files and unpicked paths, byte-for-byte content and
 * exact path matching. It also covers files whose names are not valid UTF-8, read back through the
 * text PickedFiles gave the page. PageText checks page_text_for_path on its own.
 */
#include "read_selected_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace lumora::commands {
namespace {

namespace fs = std::filesystem;

class ReadSelectedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lumora-read-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern then holds the created directory.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A sparse file of `size` bytes.
  fs::path sized_file(const std::string& name, off_t size) {
    const auto path = dir_ / name;
    // ftruncate extends the empty file with a hole, so the 20 MiB cases take almost no disk space.
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
    return path;
  }

  fs::path text_file(const std::string& name, const std::string& content) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  fs::path dir_;
};

struct ReadCase {
  const char* label;
  fs::path path;
  bool picked;
  std::optional<std::size_t> size;  // success with this many bytes
  std::string error;                // else this exact failure text
};

TEST_F(ReadSelectedFileTest, ChecksInOrderAndAnswersWithBytesOrOneText) {
  const auto notes = text_file("notes.txt", "just text");
  fs::create_directory(dir_ / "folder");
  fs::create_symlink(notes, dir_ / "link-to-notes");

  // 20971520 bytes is exactly the limit and passes, while one byte more is refused. The link is
  // followed to its 9-byte target. A folder, a missing file (with the OS's errno 2 text) and an
  // unpicked existing file each fail.
  const ReadCase cases[] = {
      {"exactly the limit", sized_file("limit.pdf", 20971520), true, 20971520, ""},
      {"one byte over", sized_file("over.pdf", 20971521), true, std::nullopt, "简历文件超过 20MB"},
      {"empty file", sized_file("empty.pdf", 0), true, 0, ""},
      {"any extension", notes, true, 9, ""},
      {"link to a file", dir_ / "link-to-notes", true, 9, ""},
      {"folder", dir_ / "folder", true, std::nullopt, "请选择有效的简历文件"},
      {"missing", dir_ / "gone.pdf", true, std::nullopt, "无法读取所选文件：No such file or directory (os error 2)"},
      {"not from the dialog", notes, false, std::nullopt, "无法读取所选文件：该文件不是在文件选择对话框中选取的"},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh PickedFiles per case keeps one case's remembered path from letting another through.
    PickedFiles picked;
    if (c.picked) picked.remember(c.path);
    // The path converts implicitly to the std::string page text.
    const auto outcome = read_selected_file(c.path, picked);
    if (c.size) {
      ASSERT_TRUE(outcome.has_value()) << outcome.error();
      EXPECT_EQ(outcome->size(), *c.size);
    } else {
      ASSERT_FALSE(outcome.has_value());
      EXPECT_EQ(outcome.error(), c.error);
    }
  }
}

TEST_F(ReadSelectedFileTest, ReturnsTheFileContentUnchanged) {
  // The explicit length keeps the NUL and the 0xff byte inside the content.
  const std::string content("%PDF-1.7\n\0\xff binary", 18);
  const auto path = text_file("resume.pdf", content);
  PickedFiles picked;
  picked.remember(path);

  const auto outcome = read_selected_file(path, picked);

  ASSERT_TRUE(outcome.has_value()) << outcome.error();
  EXPECT_EQ(std::string(outcome->begin(), outcome->end()), content);
}

TEST_F(ReadSelectedFileTest, OnlyTheExactPickedPathIsAllowed) {
  const auto notes = text_file("notes.txt", "x");
  PickedFiles picked;
  picked.remember(notes);

  // The same file reached by another spelling was not returned by the dialog.
  const auto other_spelling = dir_ / "." / "notes.txt";
  // Matching is on the exact text with no normalising, so the ./ spelling is refused.
  EXPECT_FALSE(read_selected_file(other_spelling, picked).has_value());
  EXPECT_TRUE(read_selected_file(notes, picked).has_value());
}

TEST_F(ReadSelectedFileTest, ReadsAFileWhoseNameIsNotUtf8ThroughTheTextThePageSaw) {
  // Latin-1 "résumé" as many older archives store it, and a byte that never starts a sequence.
  const auto path = text_file(std::string("r\xe9sum\xe9-\xff.pdf"), "%PDF-1.4 latin");
  PickedFiles picked;
  const std::string shown = picked.remember(path);

  // Each of the three invalid bytes becomes its own U+FFFD in the text the page receives.
  EXPECT_EQ(shown, (dir_ / "r\uFFFDsum\uFFFD-\uFFFD.pdf").string());
  // Reading through the replaced text still reaches the real file, so the lookup maps that text
  // back to the original path.
  const auto outcome = read_selected_file(shown, picked);
  ASSERT_TRUE(outcome.has_value()) << outcome.error();
  EXPECT_EQ(std::string(outcome->begin(), outcome->end()), "%PDF-1.4 latin");
  // A valid name reaches the page unchanged.
  EXPECT_EQ(picked.remember(dir_ / "简历.pdf"), (dir_ / "简历.pdf").string());
}

TEST(PageText, ReplacesEveryIllFormedSequenceAndKeepsWellFormedOnes) {
  const std::pair<std::string, std::string> cases[] = {
      {"/home/u/简历.pdf", "/home/u/简历.pdf"},
      {"/a/\xc3", "/a/\uFFFD"},                        // cut short at the end
      {"/a/\xc0\xaf", "/a/\uFFFD\uFFFD"},              // overlong slash
      {"/a/\xed\xa0\x80", "/a/\uFFFD\uFFFD\uFFFD"},    // surrogate
      {"/a/\xf0\x9f\x98\x80", "/a/\xf0\x9f\x98\x80"},  // emoji
  };
  // Every byte of an ill-formed sequence is replaced on its own: the overlong pair gives two
  // replacements and the surrogate gives three.
  for (const auto& [raw, shown] : cases) EXPECT_EQ(page_text_for_path(raw), shown) << raw;
}

}  // namespace
}  // namespace lumora::commands
