// Resume text from a PDF (poppler) and from a picture (tesseract chi_sim+eng).
#include "../../tests/pdf_objects.hpp"
#include "ai/documents/image_ocr.hpp"
#include "ai/documents/pdf_scan.hpp"
#include "ai/documents/pdf_text.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lumora::ai {
namespace {

// Reads the whole file as bytes (binary mode).
std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs of spaces stand for gaps of different widths; the words between them are what counts here.
std::string single_spaced(const std::string& s) {
  std::string out;
  for (char c : s)
    if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
  return out;
}

TEST(PdfText, ReadsChineseTextFromAPdf) {
  auto text = pdf_text(read_file(std::filesystem::path(LUMORA_AI_FIXTURES) / "resume.pdf"));
  ASSERT_TRUE(text) << text.error();
  // Each fragment must appear in the single-spaced text; a failure prints the fragment and the
  // whole text.
  for (const char* expected :
       {"张伟", "13800138000", "求职意向：Java开发工程师", "北京邮电大学 计算机科学与技术 本科", "接口平均耗时降低40%"})
    EXPECT_NE(single_spaced(*text).find(expected), std::string::npos) << expected << "\n" << *text;
}

// A page printed by a browser from a two-column template (bench/resume-reading/resumes/03-equal-two-column.html):
// the header first, then the left column down, then the right one; each line whole.
TEST(PdfText, ReadsTwoColumnsOneAfterTheOther) {
  auto text = pdf_text(read_file(std::filesystem::path(LUMORA_AI_FIXTURES) / "two_column_resume.pdf"));
  ASSERT_TRUE(text) << text.error();
  // Position in the single-spaced text; npos when the fragment is missing.
  const auto at = [&](const char* s) { return single_spaced(*text).find(s); };
  for (const char* expected : {"孙悦", "电话：13522227777 | 邮箱：sunyue@mail.com | 求职意向：产品经理", "教育背景",
                               "浙江大学", "网易 产品经理", "项目经历", "梳理 36 项会员权益，上线后客诉下降 30%。"})
    EXPECT_NE(at(expected), std::string::npos) << expected << "\n" << *text;
  // The header comes before the columns.
  EXPECT_LT(at("孙悦"), at("教育背景"));
  // A line from the left column comes before the right column's heading, so the columns are read
  // one after the other and not line by line across.
  EXPECT_LT(at("负责商家后台的需求分析与原型设计。"), at("项目经历")) << *text;
  EXPECT_LT(at("项目经历"), at("个人优势")) << *text;
}

TEST(PdfText, DamagedFileIsAClearError) {
  // A PDF header with no real body; the error must mention "PDF".
  auto text = pdf_text("%PDF-1.4\nthis is not really a pdf");
  ASSERT_FALSE(text);
  EXPECT_NE(text.error().find("PDF"), std::string::npos);
}

TEST(ImageOcr, RecognisesChineseTextInAPng) {
  const auto font = std::filesystem::path("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
  // A test dependency (scripts/lib.sh installs it): a missing font must fail the run, not pass it quietly.
  ASSERT_TRUE(std::filesystem::exists(font)) << "fonts-wqy-zenhei is missing: apt-get install fonts-wqy-zenhei";
  char pattern[] = "/tmp/lumora-ocr-XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(pattern);
  const auto png = dir / "resume.png";
  // bash $'…' quoting turns each \n into a real newline in the three-line label, which is why the
  // command runs under bash -c rather than std::system's own shell.
  const std::string command = "convert -background white -fill black -font " + font.string() +
                              " -pointsize 36 label:$'姓名：张伟\\n电话：13800138000\\n求职意向：产品经理' " +
                              png.string();
  ASSERT_EQ(std::system(("bash -c \"" + command + "\"").c_str()), 0) << "ImageMagick could not render the text";

  auto text = image_text(read_file(png));
  // The directory is removed before any assertion, so a failure does not leave it behind.
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(text) << text.error();
  for (const char* expected : {"张伟", "13800138000", "产品经理"})
    EXPECT_NE(text->find(expected), std::string::npos) << expected << "\n" << *text;
}

// A PDF whose only page is a grey picture, as a scanner writes it (no text layer).
std::string picture_only_pdf(const std::string& gray, int width, int height) {
  using testing::pdf_stream;
  // Pixels at 96 per inch to points at 72 per inch: 960 px become 720 pt.
  const double w = width * 72.0 / 96.0, h = height * 72.0 / 96.0;
  // The references assume objects numbered 1 to 5 in list order: catalog, pages, the page (image
  // as /Im0, content 5), the raw 8-bit grey image, and content that scales the image to the page.
  return testing::pdf_from_objects({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(w) + " " + std::to_string(h) +
          "] /Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R >>",
      pdf_stream("/Type /XObject /Subtype /Image /Width " + std::to_string(width) + " /Height " +
                     std::to_string(height) + " /ColorSpace /DeviceGray /BitsPerComponent 8",
                 gray),
      pdf_stream("", "q " + std::to_string(w) + " 0 0 " + std::to_string(h) + " 0 0 cm /Im0 Do Q"),
  });
}

TEST(PdfScan, RecognisesTheTextOfAPictureOnlyPdf) {
  const auto font = std::filesystem::path("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
  ASSERT_TRUE(std::filesystem::exists(font)) << "fonts-wqy-zenhei is missing: apt-get install fonts-wqy-zenhei";
  char pattern[] = "/tmp/lumora-scan-XXXXXX";
  const std::filesystem::path dir = ::mkdtemp(pattern);
  const auto raw = dir / "page.gray";
  const std::string command = "convert -background white -fill black -font " + font.string() +
                              " -pointsize 28 -bordercolor white -border 40 label:$'姓名：张伟\\n电话：13800138000\\n"
                              "工作经历：2019.07-至今 产品经理' -depth 8 -format '%w %h' -write info:" +
                              (dir / "size").string() + " gray:" + raw.string();
  ASSERT_EQ(std::system(("bash -c \"" + command + "\"").c_str()), 0) << "ImageMagick could not render the page";
  int width = 0, height = 0;
  std::ifstream(dir / "size") >> width >> height;
  const auto pdf = picture_only_pdf(read_file(raw), width, height);
  std::filesystem::remove_all(dir);
  // Checked after cleanup, so a failed render still removes the directory.
  ASSERT_GT(width, 0);

  // Plain extraction must give only spaces and newlines (a failure counts as empty), so the text
  // found next can only come from OCR.
  EXPECT_TRUE(single_spaced(pdf_text(pdf).value_or("")).find_first_not_of(" \n") == std::string::npos)
      << "the page has no text layer";
  auto text = pdf_scan_text(pdf);
  ASSERT_TRUE(text) << text.error();
  for (const char* expected : {"张伟", "13800138000", "产品经理"})
    EXPECT_NE(text->find(expected), std::string::npos) << expected << "\n" << *text;
}

TEST(ImageOcr, NotAPictureIsAClearError) {
  // The PNG signature followed by junk; the error must mention "图片".
  auto text = image_text("\x89PNG but not really");
  ASSERT_FALSE(text);
  EXPECT_NE(text.error().find("图片"), std::string::npos);
}

TEST(ImageOcr, JoinsChineseCharactersButKeepsWordSpaces) {
  // Spaces between Chinese characters are removed; spaces next to Latin words are kept.
  EXPECT_EQ(join_cjk_spacing("北 京 邮 电 大 学 Java 开发"), "北京邮电大学 Java 开发");
}

}  // namespace
}  // namespace lumora::ai
