/*
 * Checks account-level flows end to end against a TestService: deleting an account, updating the
 * profile, and the loop from feedback to notice driven by the admin command tool. fill gives a
 * signed-in user exactly one row in each table named in kUserTables, using HTTP routes, the notify
 * admin command and direct storage helpers, so the deletion test can compare row counts per user.
 * The tests share no state. Each builds its own TestService and signs users in by mobile number,
 * and user_id turns a token back into the numeric id that the row counts are keyed on.
 */
#include <sstream>

#include "services/admin_commands.hpp"
#include "storage/records/analysis_record.hpp"
#include "storage/records/usage_record.hpp"
#include "test_service.hpp"

namespace lumora::testing {
namespace {

// Tables expected to hold exactly one row per user after fill and none for a deleted user. A table
// that gains per-user data needs an entry here and a matching step in fill, or the deletion test
// does not cover it.
const char* const kUserTables[] = {"jobs",     "resumes", "questions", "interviews",
                                   "analyses", "notices", "feedbacks", "resume_optimizations",
                                   "ai_usage"};

// The optional from verify is dereferenced unchecked, so the token must verify at the service's
// current time when this is called.
std::int64_t user_id(TestService& s, const std::string& token) { return *s.ctx().tokens.verify(token, s.now()); }

// Each step adds one row to one table of kUserTables: jobs, questions, interviews, resumes by
// upload, feedbacks, resume_optimizations, notices through notify keyed by mobile, and analyses
// and ai_usage written straight to the database. mobile must be the number the token signed in
// with, or the notice lands on another user.
void fill(TestService& s, const std::string& token, const std::string& mobile) {
  // The new job's id ties the question and interview below to this user's job.
  auto job = s.call("POST", "jobs/", Json{{"title", "产品经理"}, {"jd_text", "JD"}}, token).data()["id"];
  s.call("POST", "questions/", Json{{"job", job}, {"content", "题目"}}, token);
  s.call("POST", "interviews/", Json{{"job", job}, {"interview_type", "voice"}}, token);
  // A fatal assertion in a void helper returns only from fill, so a failed upload shows up later
  // as row-count failures in the caller.
  ASSERT_EQ(s.upload(token, "cv.pdf", pdf_bytes(300)).status, 200);
  s.call("POST", "feedbacks/", Json{{"category", "suggestion"}, {"content", "希望增加更多题目"}}, token);
  s.call("POST", "resume-optimizations/",
         Json{{"service_type", "full"},
              {"work_experience", "1-3年"},
              {"contact_mobile", mobile},
              {"contact_wechat", "wx"},
              {"requirement", "优化项目经历"}},
         token);
  // out and err are not inspected; the notices row count later shows whether the command worked.
  std::ostringstream out, err;
  run_admin_command(s.ctx().config, {"notify", "--mobile", mobile, "--title", "通知", "--content", "内容"}, out, err);
  auto db = s.ctx().db->connection();
  // Only the existence of the analysis row matters here; its values are arbitrary.
  insert_analysis(db, user_id(s, token), std::nullopt, kAnalysisResume, 70, "", "", Json::object(), s.now());
  record_ai_usage(db, user_id(s, token), "resume_analysis", 120, s.now());
}

TEST(DeleteAccount, LeavesNoRowAndNoFileOfTheUser) {
  TestService s;
  std::string a = s.sign_in("13800000001");
  std::string b = s.sign_in("13800000002");
  fill(s, a, "13800000001");
  fill(s, b, "13800000002");
  const auto a_id = user_id(s, a), b_id = user_id(s, b);
  // Precondition: fill produced exactly one row per table for a, so any zero after deletion comes
  // from the delete itself.
  for (const char* table : kUserTables) ASSERT_EQ(s.rows_of(table, a_id), 1) << table;

  // Without a confirmation field the delete is refused with 400, and a's data is left in place.
  auto refused = s.call("POST", "delete_account/", Json::object(), a);
  EXPECT_EQ(refused.status, 400);
  EXPECT_EQ(s.rows_of("jobs", a_id), 1);

  // The stored file path is read before the delete; it is checked below by prefixing a dot and
  // resolving it under the data directory, which expects file_url to begin with a slash.
  auto a_file = s.call("GET", "resumes/", "", a).data()[0]["file_url"].get<std::string>();
  auto removed = s.call("POST", "delete_account/", Json{{"confirmation", "DELETE"}}, a);
  ASSERT_EQ(removed.status, 200) << removed.body.dump();
  for (const char* table : kUserTables) {
    EXPECT_EQ(s.rows_of(table, a_id), 0) << table;
    // b keeps one row per table, so the delete is limited to a's user id.
    EXPECT_EQ(s.rows_of(table, b_id), 1) << table;
  }
  {
    auto db = s.ctx().db->connection();
    // users and sms_codes are matched by mobile rather than by user id, so both are counted by
    // number, and the sum must be zero.
    auto row = db.prepare(
        "SELECT (SELECT COUNT(*) FROM users WHERE mobile = '13800000001') + "
        "(SELECT COUNT(*) FROM sms_codes WHERE mobile = '13800000001')");
    row.step();
    EXPECT_EQ(row.integer(0), 0);
  }
  EXPECT_FALSE(std::filesystem::exists(s.data_dir() / ("." + a_file)));
  std::size_t files = 0;
  // Counts the entries in the resume media directory; with a's file gone, only b's upload should
  // remain.
  for ([[maybe_unused]] const auto& f : std::filesystem::directory_iterator(s.data_dir() / "media" / "resumes"))
    ++files;
  EXPECT_EQ(files, 1u);  // b's

  auto after = s.call("GET", "jobs/", "", a);
  // After the account is removed, a's old token is refused with status 401 and code 4001.
  EXPECT_EQ(after.status, 401);
  EXPECT_EQ(after.code(), 4001);
  // Signing in again starts a new, empty account.
  std::string again = s.sign_in("13800000001");
  EXPECT_TRUE(s.call("GET", "jobs/", "", again).data().empty());
}

TEST(Account, ProfileUpdateAnswersTheUserRecord) {
  TestService s;
  std::string token = s.sign_in("13800000001");
  auto a = s.call(
      "POST", "update_wxuser_info/",
      Json{{"nickname", "小王"}, {"gender", 2}, {"email", "w@example.com"}, {"province", "浙江"}, {"city", "杭州"}},
      token);
  ASSERT_EQ(a.status, 200);
  EXPECT_EQ(a.data()["nickname"], "小王");
  EXPECT_EQ(a.data()["gender"], 2);
  EXPECT_EQ(a.data()["city"], "杭州");
  EXPECT_EQ(a.data()["mobile"], "13800000001");
  // The next sign-in answer carries the saved profile.
  s.advance(60);
  auto sent = s.call("POST", "send_phone_sms_code/", Json{{"mobile", "13800000001"}}, "");
  ASSERT_EQ(sent.status, 200);
  auto login =
      s.call("POST", "phone_login/", Json{{"mobile", "13800000001"}, {"sms_code", s.outbox_code("13800000001")}}, "");
  // province was set only by the profile update, so the login answer is built from the stored user
  // record.
  EXPECT_EQ(login.data()["province"], "浙江");
}

TEST(Account, FeedbackReachesTheOperatorAndTheReplyTheNoticeCentre) {
  TestService s;
  std::string token = s.sign_in("13800000001");
  ASSERT_EQ(
      s.call("POST", "feedbacks/", Json{{"category", "suggestion"}, {"content", "希望支持导出简历"}}, token).status,
      200);
  std::ostringstream out, err;
  // Only the text up to the first newline is parsed as JSON, and here that is the single feedback
  // just sent.
  ASSERT_EQ(run_admin_command(s.ctx().config, {"feedbacks"}, out, err), 0) << err.str();
  Json line = Json::parse(out.str().substr(0, out.str().find('\n')));
  EXPECT_EQ(line["content"], "希望支持导出简历");
  EXPECT_EQ(line["mobile"], "13800000001");

  std::ostringstream out2;
  // --user takes the numeric user id printed with the feedback; --type becomes the notice_type
  // checked below.
  ASSERT_EQ(run_admin_command(s.ctx().config,
                              {"notify", "--user", std::to_string(line["user_id"].get<int>()), "--title", "反馈回复",
                               "--content", "已安排开发", "--type", "反馈回复"},
                              out2, err),
            0);
  // Without --mobile or --user, notify has no recipient and must return non-zero.
  EXPECT_NE(run_admin_command(s.ctx().config, {"notify", "--title", "缺少接收者", "--content", "x"}, out2, err), 0);

  auto notices = s.call("GET", "notices/", "", token).data();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]["is_read"], false);
  EXPECT_EQ(notices[0]["notice_type"], "反馈回复");
  auto id = std::to_string(notices[0]["id"].get<int>());
  // Fetching the detail marks the notice read, as the next list shows.
  auto detail = s.call("GET", "notices/" + id + "/", "", token);
  EXPECT_EQ(detail.data()["content"], "已安排开发");
  EXPECT_EQ(s.call("GET", "notices/", "", token).data()[0]["is_read"], true);
  EXPECT_EQ(s.call("DELETE", "notices/" + id + "/", "", token).status, 200);
  EXPECT_TRUE(s.call("GET", "notices/", "", token).data().empty());
}

}  // namespace
}  // namespace lumora::testing
