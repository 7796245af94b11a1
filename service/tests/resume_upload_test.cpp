/*
 * Tests resume upload over HTTP: size, extension and content checks, storage under random names,
 * serving stored files with CORS headers and byte ranges, replacement of an older upload, and one
 * online resume per user. Uploads go through s.upload with a token. Stored files are fetched back
 * by URL through fetch, which sends no token.
 */
#include "ai/engine_factory.hpp"
#include "pdf_objects.hpp"
#include "services/resume_file_rules.hpp"
#include "test_service.hpp"

namespace lumora::testing {
namespace {

// Sends only an Origin header and no token; a failed request gives status 0 and an empty body.
std::string fetch(TestService& s, const std::string& url, int* status) {
  auto c = s.client();
  auto r = c.Get(url, {{"Origin", "lumora://app"}});
  *status = r ? r->status : 0;
  return r ? r->body : "";
}

// A one-page PDF whose text any reader finds (standard font, correct cross-reference table).
std::string text_pdf(const std::string& line) {
  // The "n 0 R" references assume objects are numbered by their place in this list, starting at 1,
  // so reordering the list breaks the document. `line` goes into a PDF literal string as it is, so
  // it must not hold unbalanced parentheses or backslashes.
  return pdf_from_objects({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
      "/Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      pdf_stream("", "BT /F1 12 Tf 72 760 Td (" + line + ") Tj ET"),
  });
}

TEST(ResumeUpload, SizeExtensionAndSignatureRules) {
  TestService s;
  std::string token = s.sign_in("13800000001");
  struct Case {
    const char* label;
    std::string name, bytes;
    int status;
    const char* msg;
  } cases[] = {
      {"one byte over", "cv.pdf", pdf_bytes(kResumeMaxBytes + 1), 413, "简历文件不能超过 20MB"},
      {"jpeg extension", "photo.jpeg", "\xFF\xD8\xFF\xE0rest", 400, "文件格式不支持，只能上传 PDF、PNG、JPG"},
      {"no extension", "resume", pdf_bytes(100), 400, "文件格式不支持，只能上传 PDF、PNG、JPG"},
      {"JPEG bytes named png", "cv.png", "\xFF\xD8\xFF\xE0rest", 400,
       "文件内容与扩展名不一致，请选择真实的 PDF、PNG 或 JPG 文件"},
      {"two bytes named pdf", "cv.pdf", "%P", 400, "文件内容与扩展名不一致，请选择真实的 PDF、PNG 或 JPG 文件"},
  };
  // Each refused case must answer with both the expected status and message; the checks after the
  // loop show that nothing was recorded or written.
  for (const auto& c : cases) {
    auto a = s.upload(token, c.name, c.bytes);
    EXPECT_EQ(a.status, c.status) << c.label;
    EXPECT_EQ(a.body["msg"], c.msg) << c.label;
  }
  EXPECT_TRUE(s.call("GET", "resumes/", "", token).data().empty());
  // The resumes directory may not exist at all when no upload ever succeeded.
  EXPECT_TRUE(!std::filesystem::exists(s.data_dir() / "media" / "resumes") ||
              std::filesystem::is_empty(s.data_dir() / "media" / "resumes"));

  // Exactly 20971520 bytes is accepted, with the extension's case kept as written.
  const std::string exact = pdf_bytes(kResumeMaxBytes);
  // The name is upper case: file_type comes back as "PDF" and the name is kept exactly as given.
  auto a = s.upload(token, "CV.PDF", exact);
  ASSERT_EQ(a.status, 200) << a.body.dump().substr(0, 300);
  EXPECT_EQ(a.body["data"]["file_type"], "PDF");
  EXPECT_EQ(a.body["data"]["name"], "CV.PDF");
  EXPECT_EQ(a.body["data"]["status"], "uploaded");
  int status = 0;
  // The served bytes must equal the uploaded ones, all kResumeMaxBytes of them.
  EXPECT_EQ(fetch(s, a.body["data"]["file_url"].get<std::string>(), &status), exact);
  EXPECT_EQ(status, 200);
}

// The extra origin passed to TestService is the one allowed to read files below.
TEST(ResumeUpload, StoredUnderRandomNameServedWithoutCredentials) {
  TestService s({"http://127.0.0.1:5173"});
  std::string token = s.sign_in("13800000001");
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels";
  // Directory parts of the name are dropped and only the last segment is kept.
  auto a = s.upload(token, "../../etc/passwd.png", png);
  ASSERT_EQ(a.status, 200) << a.body.dump();
  EXPECT_EQ(a.body["data"]["name"], "passwd.png");  // never a path
  std::string url = a.body["data"]["file_url"];
  ASSERT_EQ(url.rfind("/media/resumes/", 0), 0u) << url;
  // The stored name is 32 characters plus ".png" (4), so the client's name never reaches the path.
  EXPECT_EQ(url.size(), std::string("/media/resumes/").size() + 32 + 4);

  auto c = s.client();
  auto r = c.Get(url, {{"Origin", "lumora://app"}});
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, png);
  EXPECT_EQ(r->get_header_value("Content-Type"), "image/png");
  // The app's own origin is echoed back so it can read the file across origins.
  EXPECT_EQ(r->get_header_value("Access-Control-Allow-Origin"), "lumora://app");
  // A page of a configured origin (the interface in a development server) may read it too,
  // and a reader may ask for a part of the file.
  auto part = c.Get(url, {{"Origin", "http://127.0.0.1:5173"}, {"Range", "bytes=0-3"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  EXPECT_EQ(part->body, png.substr(0, 4));
  EXPECT_EQ(part->get_header_value("Access-Control-Allow-Origin"), "http://127.0.0.1:5173");
  // A traversal, a file outside the resumes directory, and a well-formed name that was never
  // uploaded must all give 404.
  for (const std::string probe :
       {"/media/resumes/../lumora.db", "/media/lumora.db", "/media/resumes/0123456789abcdef0123456789abcdef.pdf"}) {
    int status = 0;
    fetch(s, probe, &status);
    EXPECT_EQ(status, 404) << probe;
  }
}

// A second upload replaces the first record and deletes its file, but keeps the profile saved on
// it.
TEST(ResumeUpload, NewUploadReplacesTheOldFileAndKeepsTheOnlineProfile) {
  TestService s;
  std::string token = s.sign_in("13800000001");
  auto first = s.upload(token, "old.pdf", pdf_bytes(500)).body["data"];
  Json profile = {{"name", "张三"}, {"mobile", "13800000001"}, {"education", Json::array()}};
  auto saved = s.call("POST", "resumes/" + std::to_string(first["id"].get<int>()) + "/update-profile/",
                      Json{{"parsed_data", profile}}, token);
  ASSERT_EQ(saved.status, 200);
  EXPECT_EQ(saved.data()["status"], "uploaded");  // profile only: the file is still unread

  // The second upload takes over the single record: the list has the new id but the old
  // parsed_data.
  auto second = s.upload(token, "new.pdf", pdf_bytes(600)).body["data"];
  auto list = s.call("GET", "resumes/", "", token).data();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["id"], second["id"]);
  EXPECT_EQ(list[0]["parsed_data"], profile);
  int status = 0;
  // The old URL gives 404 and only one file is left on disk.
  fetch(s, first["file_url"], &status);
  EXPECT_EQ(status, 404);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(s.data_dir() / "media" / "resumes"))
    ++files;
  EXPECT_EQ(files, 1u);

  // Filling from the file's text marks it read.
  auto filled = s.call("POST", "resumes/" + std::to_string(second["id"].get<int>()) + "/update-profile/",
                       Json{{"parsed_data", profile}, {"parsed_text", "张三 数据分析"}}, token);
  EXPECT_EQ(filled.data()["status"], "completed");
  EXPECT_EQ(filled.data()["parsed_text"], "张三 数据分析");
}

// Text found in the file fills parsed_text at upload, but the status stays "uploaded" until
// update-profile is sent with parsed_text.
TEST(ResumeUpload, TextFoundInTheFileLeavesItUploadedUntilASmartFill) {
  TestService s;
  std::string token = s.sign_in("13800000001");
  auto a = s.upload(token, "cv.pdf", text_pdf("Zhang Wei, product manager, eight years of B2B SaaS work"));
  ASSERT_EQ(a.status, 200) << a.body.dump();
  auto record = s.call("GET", "resumes/", "", token).data()[0];
  EXPECT_EQ(record["status"], "uploaded");
  // The text is only checked when engines are built in, since extraction depends on them.
  if (ai::engines_built_in())
    EXPECT_NE(record["parsed_text"].get<std::string>().find("Zhang Wei"), std::string::npos) << record.dump();
  auto filled = s.call("POST", "resumes/" + std::to_string(record["id"].get<int>()) + "/update-profile/",
                       Json{{"parsed_data", {{"name", "Zhang Wei"}}}, {"parsed_text", record["parsed_text"]}}, token);
  EXPECT_EQ(filled.data()["status"], "completed");
}

// create-online returns the user's existing online record instead of adding a second one, and
// overwrites its parsed_data.
TEST(ResumeUpload, OnlineResumeIsOnePerUser) {
  TestService s;
  std::string token = s.sign_in("13800000001");
  auto created = s.call("POST", "resumes/create-online/", Json{{"parsed_data", {{"name", "李四"}}}}, token);
  ASSERT_EQ(created.status, 200);
  // An online resume has no file, so file_url is empty.
  EXPECT_EQ(created.data()["file_url"], "");
  auto again = s.call("POST", "resumes/create-online/", Json{{"parsed_data", {{"name", "李四四"}}}}, token);
  EXPECT_EQ(again.data()["id"], created.data()["id"]);
  auto list = s.call("GET", "resumes/", "", token).data();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["parsed_data"]["name"], "李四四");
}

}  // namespace
}  // namespace lumora::testing

namespace lumora::testing {
namespace {

// A PNG header declaring 10000 × 10000 pixels: refused from its header, before any decoding.
TEST(ResumeUpload, PictureAboveTheMegapixelLimitIsRefused) {
  TestService s;
  auto token = s.sign_in("13800000051");
  // The 8-byte PNG signature, followed by the chunk length and type bytes, 16 in all.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  // Width, then height, each written big-endian: 10000 × 10000 = 100,000,000 pixels.
  for (std::uint32_t side : {10000u, 10000u})
    for (int shift : {24, 16, 8, 0}) png.push_back(static_cast<char>((side >> shift) & 0xFF));
  // The remaining header bytes and 200 zero bytes of padding; the refusal must come from the
  // declared size alone.
  png += std::string("\x08\x02\x00\x00\x00", 5) + std::string(4, '\0') + std::string(200, '\0');
  auto a = s.upload(token, "big.png", png);
  EXPECT_EQ(a.status, 400) << a.body.dump();
  EXPECT_NE(a.body["msg"].get<std::string>().find("图片尺寸过大"), std::string::npos) << a.body.dump();
  // A refused picture leaves no resume record.
  EXPECT_TRUE(s.call("GET", "resumes/", "", token).data().empty());
}

}  // namespace
}  // namespace lumora::testing
