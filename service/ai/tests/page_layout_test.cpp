// Reading order from word positions: lines, two columns, and the single-column shapes that only
// look like columns (dates pushed to the right, table cells).
#include "ai/documents/page_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumora::ai {
namespace {

// Words of one line at a baseline; each word's width is 10 points per character (CJK counted as one).
struct Placed {
  std::string text;
  double x;
};

std::size_t chars(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

void line(std::vector<WordBox>& words, double y, const std::vector<Placed>& placed) {
  for (const auto& p : placed)
    words.push_back({p.text, p.x, y, p.x + 10.0 * static_cast<double>(chars(p.text)), y + 10, true});
}

TEST(PageLayout, TwoColumnsAreReadOneAfterTheOtherBelowTheHeader) {
  std::vector<WordBox> words;
  line(words, 20, {{"赵磊", 260}});
  line(words, 40, {{"电话：13800138000", 150}, {"邮箱：z@x.cn", 300}});
  line(words, 70, {{"教育背景", 40}, {"工作经历", 330}});
  line(words, 85, {{"北京大学", 40}, {"2019.07-至今", 330}, {"美团", 460}});
  line(words, 100, {{"2014.09-2018.06", 40}, {"负责订单系统。", 330}});
  line(words, 115, {{"荣誉证书", 40}, {"项目经历", 330}});
  line(words, 130, {{"CET-6", 40}, {"订单中心重构", 330}});
  line(words, 145, {{"国家奖学金", 40}});
  EXPECT_EQ(page_text_from_words(words),
            "赵磊\n电话：13800138000  邮箱：z@x.cn\n教育背景\n北京大学\n2014.09-2018.06\n荣誉证书\nCET-6\n国家奖学金\n"
            "工作经历\n2019.07-至今    美团\n负责订单系统。\n项目经历\n订单中心重构");
}

TEST(PageLayout, SingleColumnShapesKeepTheirLines) {
  // Dates pushed to the right edge leave a gap down the page, but no column of their own.
  std::vector<WordBox> dates;
  line(dates, 20, {{"工作经历", 40}});
  for (int i = 0; i < 4; ++i) {
    const double y = 40 + 40.0 * i;
    line(dates, y, {{"公司" + std::to_string(i), 40}, {"2019.07-2021.08", 420}});
    line(dates, y + 15, {{"负责订单系统的设计与开发。", 40}});
  }
  const auto text = page_text_from_words(dates);
  EXPECT_NE(text.find("公司0    2019.07-2021.08\n负责订单系统的设计与开发。\n公司1"), std::string::npos) << text;

  // Label and value cells of a table row stay on their row.
  std::vector<WordBox> table;
  for (int i = 0; i < 6; ++i) line(table, 20 + 15.0 * i, {{"姓名", 40}, {"刘洋", 120}, {"性别", 300}, {"男", 380}});
  line(table, 120, {{"教育背景", 250}});
  EXPECT_EQ(page_text_from_words(table).substr(0, std::string("姓名    刘洋    性别    男\n").size()),
            "姓名    刘洋    性别    男\n");
}

TEST(PageLayout, WordsOnOneLineAreSpacedByTheirGaps) {
  std::vector<WordBox> words;
  words.push_back({"2014.09", 40, 20, 110, 30, false});
  words.push_back({"-", 112, 20, 117, 30, false});       // touching: no space
  words.push_back({"2018.06", 119, 20, 189, 30, true});  // a typed space
  words.push_back({"复旦大学", 192, 20, 232, 30, false});
  words.push_back({"统计学", 242, 20, 272, 30, false});  // one character's width: a field gap
  words.push_back({"本科", 330, 20, 350, 30, false});    // far: a cell gap
  EXPECT_EQ(page_text_from_words(words), "2014.09-2018.06 复旦大学  统计学    本科");
  EXPECT_EQ(page_text_from_words({}), "");
}

}  // namespace
}  // namespace lumora::ai
