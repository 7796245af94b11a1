// What an attacker's inputs do to the service: long texts, files that exhaust a reader, pages of
// other origins, requests a browser sends without asking, copied tokens.
#include <cstdio>
#include <string>
#include <vector>

#include "ai/engine_factory.hpp"
#include "pdf_objects.hpp"
#include "platform/document_reader.hpp"
#include "platform/limited_child.hpp"
#include "services/sign_in_codes.hpp"
#include "storage/records/resume_record.hpp"
#include "test_service.hpp"

namespace lumora {
namespace {

using testing::Answer;
using testing::pdf_from_objects;
using testing::pdf_stream;
using testing::TestService;

// A PDF whose page draws a form that draws the next form `fanout` times, `depth` levels deep: a
// few KB that expand to fanout^depth drawings.
std::string nested_forms_pdf(int depth, int fanout) {
  // Objects 1 to 4 are the catalog, page tree, page and font, so the form of level L becomes
  // object 5 + L and the content stream pushed last becomes object 5 + depth; with depth 40 the
  // forms are objects 5 to 44 and the page's contents are object 45.
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /XObject << /F0 5 0 R >> "
      "/Font << /T 4 0 R >> >> /Contents " +
          std::to_string(5 + depth) + " 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  };
  // Each level but the last draws its /F0 `fanout` times, and its resources bind /F0 to object 6 +
  // level, the next level down. The last level draws one "x" with font object 4 instead, so the
  // chain ends in real text.
  for (int level = 0; level < depth; ++level) {
    std::string content;
    if (level + 1 < depth) {
      for (int i = 0; i < fanout; ++i) content += "/F0 Do ";
    } else {
      content = "BT /T 12 Tf 10 10 Td (x) Tj ET";
    }
    // The last level gets no /XObject entry, so nothing it names can recurse further.
    std::string resources = level + 1 < depth ? "/XObject << /F0 " + std::to_string(6 + level) + " 0 R >> " : "";
    objects.push_back(pdf_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 595 842] /Resources << " + resources + "/Font << /T 4 0 R >> >>",
        content));
  }
  // The page's own content draws level 0 once, through the page resources' /F0 5 0 R.
  objects.push_back(pdf_stream("", "/F0 Do"));
  return pdf_from_objects(objects);
}

// Each case must end with an outcome. Only the well-behaved script may report finished; every
// other case must be cut off by one of the four limits below.
TEST(LimitedChild, StopsAChildAtEachLimitAndPassesWhatAWellBehavedOneSays) {
  ChildLimits tight;
  tight.wall = std::chrono::milliseconds(1500);
  tight.cpu_seconds = 1;
  // 256 << 20 is 268,435,456 bytes of address space; 1 << 16 below is a 65,536-byte cap on output.
  tight.address_space_bytes = 256ull << 20;
  tight.max_output_bytes = 1 << 16;
  struct Case {
    const char* name;
    const char* script;
    bool finished;
  };
  // The last case closes its output at once, so end of output alone must not count as finishing;
  // only the wall deadline of 1.5 s can stop it.
  for (const Case& c :
       {Case{"answers", "printf 'text'; exit 0", true}, Case{"sleeps past the deadline", "sleep 30", false},
        Case{"spins past its CPU time", "while :; do :; done", false}, Case{"floods its output", "yes", false},
        Case{"keeps running after closing its output", "exec >&-; sleep 30", false}}) {
    auto outcome = run_limited_child({"/bin/sh", "-c", c.script}, tight);
    ASSERT_TRUE(outcome.has_value()) << c.name;
    EXPECT_EQ(outcome->finished, c.finished) << c.name;
    if (c.finished) EXPECT_EQ(outcome->output, "text");
  }
  // A program that cannot be started still yields an outcome, carrying exit code 127, rather than
  // no value.
  auto missing = run_limited_child({"/nonexistent/reader"}, tight);
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->exit_code, 127);
}

TEST(HostileFiles, APdfOfNestedFormsKeepsAClearTextAndTheServiceServes) {
  if (!ai::engines_built_in()) GTEST_SKIP() << "built without the AI engines";
  TestService s;
  const auto token = s.sign_in("13800138000");
  // Page to level 0 is one drawing, and each of the 39 non-final levels repeats the next four
  // times, so the innermost form would be drawn 4^39 times from a file under 16 KiB.
  const auto pdf = nested_forms_pdf(40, 4);
  ASSERT_LT(pdf.size(), 16u * 1024);
  auto uploaded = s.upload(token, "简历.pdf", pdf);
  ASSERT_EQ(uploaded.status, 200) << uploaded.body.dump();
  // The reader's output is replaced by the kDocumentTooComplex marker, yet the upload itself still
  // answers 200.
  EXPECT_EQ(uploaded.data()["parsed_text"], kDocumentTooComplex);
  EXPECT_EQ(s.call("GET", "health/").status, 200);
}

TEST(HostileInput, EveryEngineRouteAnswersTwoHundredThousandCharacters) {
  if (!ai::engines_built_in()) GTEST_SKIP() << "built without the AI engines";
  TestService s;
  const auto token = s.sign_in("13800138000");
  const std::string letters(200000, 'a');
  // A digit that sits 45,000 spaces away from the text "年经验" that follows it.
  const std::string digit_then_spaces = "1" + std::string(45000, ' ') + "年经验";
  std::string mixed;
  while (mixed.size() < 200000) mixed += "2021.03-至今 数据分析师 a@b.c 13800138000 负责 SQL 和 Python ";
  const Json job{
      {"title", "数据分析师"}, {"jd_text", digit_then_spaces}, {"experience", digit_then_spaces.substr(0, 40)}};
  auto created = s.call("POST", "jobs/", job, token);
  ASSERT_EQ(created.status, 200) << created.body.dump();
  const auto job_id = created.data()["id"].get<std::int64_t>();
  // An online resume whose summary is the 200,000-character mixed text, so the match route below
  // also reads a long resume.
  ASSERT_EQ(s.call("POST", "resumes/create-online/", Json{{"parsed_data", Json{{"summary", mixed}}}}, token).status,
            200);

  struct Case {
    std::string path;
    Json body;
  };
  const std::vector<Case> cases = {
      {"resumes/smart-fill/", {{"text", letters}}},
      {"resumes/smart-fill/", {{"text", mixed}}},
      {"resumes/analyze-text/", {{"text", mixed}}},
      {"jobs/recognize-jd/", {{"jd_text", digit_then_spaces.substr(0, 20000)}}},
      {"analyses/generate-match/", {{"job", job_id}}},
      {"jobs/" + std::to_string(job_id) + "/smart-answer/", {{"question", std::string(4000, '1')}}},
  };
  for (const auto& c : cases) {
    auto answer = s.call("POST", c.path, c.body.dump(), token);
    // A 400 refusal is acceptable. Each route only has to answer with 200 or 400, and the health
    // check after the loop shows the service is still up.
    EXPECT_TRUE(answer.status == 200 || answer.status == 400) << c.path << " " << answer.body.dump().substr(0, 300);
  }
  EXPECT_EQ(s.call("GET", "health/").status, 200);
}

TEST(BackgroundText, LandsOnlyInTheOwnersRecordOfThatFile) {
  TestService s;
  const auto owner = s.sign_in("13800138000");
  const auto other = s.sign_in("13900139000");
  auto first = s.upload(other, "a.pdf", testing::pdf_bytes(64));
  ASSERT_EQ(first.status, 200);
  const auto gone_id = first.data()["id"].get<std::int64_t>();
  // After the other account is deleted, gone_id points at a record that no user holds.
  ASSERT_EQ(s.call("POST", "delete_account/", R"({"confirmation":"DELETE"})", other).status, 200);

  auto mine = s.upload(owner, "b.pdf", testing::pdf_bytes(64));
  ASSERT_EQ(mine.status, 200);
  const auto id = mine.data()["id"].get<std::int64_t>();
  EXPECT_GT(id, gone_id);  // ids are never given out twice

  const auto owner_id = *s.ctx().tokens.verify(owner, s.now());
  auto db = s.ctx().db->connection();
  std::string stored_name;
  {
    auto row = db.prepare("SELECT stored_name, parsed_text FROM resumes WHERE id = ?");
    row.bind_all(id);
    ASSERT_TRUE(row.step());
    stored_name = row.text(0);
  }
  // A result addressed to another user, or to a file this record no longer holds, is dropped.
  set_resume_text(db, {owner_id + 1, id, stored_name}, "他人的简历", "uploaded", s.now());
  set_resume_text(db, {owner_id, id, "replaced.pdf"}, "旧文件的文字", "uploaded", s.now());
  set_resume_text(db, {owner_id, gone_id, stored_name}, "已删除记录的文字", "uploaded", s.now());
  auto row = db.prepare("SELECT parsed_text FROM resumes WHERE id = ?");
  row.bind_all(id);
  ASSERT_TRUE(row.step());
  // Both of the later texts contain "文字" and the first contains "他人", so finding neither shows
  // that all three writes were dropped.
  EXPECT_EQ(row.text(0).find("文字"), std::string::npos);
  EXPECT_EQ(row.text(0).find("他人"), std::string::npos);
}

TEST(RequestBodies, OnlyJsonOrAnUploadFormIsAccepted) {
  TestService s;
  struct Case {
    const char* type;
    int status;
  };
  // Plain text and urlencoded bodies are refused with 415, charset or not. JSON is recognised
  // whatever its letter case and parameters.
  for (const Case& c : {Case{"text/plain", 415}, Case{"application/x-www-form-urlencoded", 415},
                        Case{"text/plain; charset=utf-8", 415}, Case{"Application/JSON; charset=utf-8", 200}}) {
    auto client = s.client();
    auto r = client.Post("/api/app/send_phone_sms_code/", R"({"mobile":"13800138000"})", c.type);
    ASSERT_TRUE(r) << c.type;
    EXPECT_EQ(r->status, c.status) << c.type;
  }
}

TEST(SignInCodes, MadeUpNumbersCannotRunUpTheBill) {
  TestService s;
  int accepted = 0;
  // Every request uses a different number, so only a limit over all numbers can stop the loop. For
  // example, i = 5 gives "13900000005".
  for (int i = 0; i < kAllCodesPerHour + 20; ++i) {
    char mobile[16];
    std::snprintf(mobile, sizeof mobile, "139%08d", i);
    if (s.call("POST", "send_phone_sms_code/", Json{{"mobile", mobile}}, "").status == 200) ++accepted;
  }
  // Exactly the hourly allowance is accepted; the 20 extra requests are refused.
  EXPECT_EQ(accepted, kAllCodesPerHour);
  // Once 3,601 seconds have passed, the allowance is open again, even for a number not tried
  // before.
  s.advance(3601);
  EXPECT_EQ(s.call("POST", "send_phone_sms_code/", Json{{"mobile", "13800138000"}}, "").status, 200);
}

TEST(SignOut, EndsEveryTokenOfTheAccountCopiesIncluded) {
  TestService s;
  const auto first = s.sign_in("13800138000");
  s.advance(61);
  const auto copy = s.sign_in("13800138000");
  const auto bystander = s.sign_in("13900139000");
  ASSERT_EQ(s.call("POST", "logout/", "{}", first).status, 200);
  // Both the first token and the later one for the same account are refused with 401 and
  // codes::unauthorized.
  for (const auto& token : {first, copy}) {
    auto after = s.call("GET", "jobs/", "", token);
    EXPECT_EQ(after.status, 401);
    EXPECT_EQ(after.code(), codes::unauthorized);
  }
  // Signing out touches only its own account.
  EXPECT_EQ(s.call("GET", "jobs/", "", bystander).status, 200);
  s.advance(61);
  // A new sign-in after signing out works, so signing out does not lock the account.
  const auto again = s.sign_in("13800138000");
  EXPECT_EQ(s.call("GET", "jobs/", "", again).status, 200);
}

}  // namespace
}  // namespace lumora
