/*
 * Drives the jobs, questions, interviews, token usage and resume analysis endpoints over HTTP.
 * Each test builds its own TestService, signs in for a token, calls the API through s.call, and
 * reads the status or data() of the answer. Two tests also open a database connection from the
 * service context to plant usage and analysis rows at chosen times. The API's sums, day buckets
 * and ordering can then be checked against known numbers.
 */
#include "platform/time_text.hpp"
#include "storage/records/analysis_record.hpp"
#include "storage/records/usage_record.hpp"
#include "test_service.hpp"

namespace lumora::testing {
namespace {

// PATCH must touch only the fields in its body: company and skills were not sent and must come
// back unchanged.
TEST(Records, JobPatchChangesOnlyWhatIsSent) {
  TestService s;
  std::string t = s.sign_in("13800000001");
  auto job = s.call("POST", "jobs/",
                    Json{{"title", " 高级产品经理 "},
                         {"company", "某科技"},
                         {"jd_text", "JD"},
                         {"skills", {"SQL", "Axure"}},
                         {"source", "paste"}},
                    t)
                 .data();
  EXPECT_EQ(job["title"], " 高级产品经理 ");  // stored as typed
  auto path = "jobs/" + std::to_string(job["id"].get<int>()) + "/";
  // The list is read before the patch on purpose, so the check after the patch proves the list
  // shows the new salary rather than this earlier answer.
  EXPECT_EQ(s.call("GET", "jobs/", "", t).data()[0]["salary"], "");  // the list is now remembered
  auto patched = s.call("PATCH", path, Json{{"salary", "20–30K"}, {"requirements", {"本科"}}}, t).data();
  EXPECT_EQ(patched["salary"], "20–30K");
  EXPECT_EQ(patched["requirements"], Json::array({"本科"}));
  EXPECT_EQ(patched["company"], "某科技");
  EXPECT_EQ(patched["skills"], Json::array({"SQL", "Axure"}));
  EXPECT_EQ(s.call("GET", "jobs/", "", t).data()[0]["salary"], "20–30K");
  // The title must stay non-empty on PATCH as well as on create, so an empty title is refused.
  EXPECT_EQ(s.call("PATCH", path, Json{{"title", ""}}, t).status, 400);
  EXPECT_EQ(s.call("DELETE", path, "", t).status, 200);
  // A second delete of the same id finds nothing and answers 404 rather than 200.
  EXPECT_EQ(s.call("DELETE", path, "", t).status, 404);
  EXPECT_TRUE(s.call("GET", "jobs/", "", t).data().empty());
}

// Each favorite call flips the flag, and each practice call adds one to the count and keeps only
// the latest answer.
TEST(Records, QuestionFavoriteTogglesAndPracticeCounts) {
  TestService s;
  std::string t = s.sign_in("13800000001");
  // A null job is accepted, so a question need not belong to a job.
  auto q = s.call("POST", "questions/",
                  Json{{"job", nullptr},
                       {"category", "professional"},
                       {"importance", 3},
                       {"content", "讲讲索引"},
                       {"answer_guide", "B+ 树"}},
                  t)
               .data();
  EXPECT_TRUE(q["job"].is_null());
  EXPECT_EQ(q["is_favorite"], false);
  EXPECT_EQ(q["practice_count"], 0);
  auto base = "questions/" + std::to_string(q["id"].get<int>()) + "/";
  // No body is needed: two calls in a row give true and then false.
  EXPECT_EQ(s.call("POST", base + "favorite/", Json::object(), t).data()["is_favorite"], true);
  EXPECT_EQ(s.call("POST", base + "favorite/", Json::object(), t).data()["is_favorite"], false);
  // The first practice's answer is ignored; only its effect on the count is checked below.
  s.call("POST", base + "practice/", Json{{"answer", "第一次"}}, t);
  auto practised = s.call("POST", base + "practice/", Json{{"answer", "第二次"}}, t).data();
  EXPECT_EQ(practised["practice_count"], 2);
  EXPECT_EQ(practised["user_answer"], "第二次");
  // An answer of only spaces counts as empty and is refused with 400.
  EXPECT_EQ(s.call("POST", base + "practice/", Json{{"answer", "  "}}, t).status, 400);
  EXPECT_EQ(s.call("PATCH", base, Json{{"importance", 2}}, t).data()["importance"], 2);
}

// Creating an interview copies the job's title and company into the record, and finishing stores
// the transcript and duration only the first time.
TEST(Records, InterviewCopiesTheJobAndFinishesOnce) {
  TestService s;
  std::string t = s.sign_in("13800000001");
  auto job =
      s.call("POST", "jobs/", Json{{"title", "前端工程师"}, {"company", "某公司"}, {"jd_text", "React"}}, t).data();
  // The job id is sent as a string of digits here, and the endpoint accepts it.
  auto created = s.call("POST", "interviews/",
                        Json{{"job", std::to_string(job["id"].get<int>())}, {"interview_type", "video"}}, t);
  ASSERT_EQ(created.status, 200) << created.body.dump();
  auto iv = created.data();
  EXPECT_EQ(iv["job_title"], "前端工程师");
  EXPECT_EQ(iv["job_company"], "某公司");
  EXPECT_EQ(iv["interview_type"], "video");
  // Only the absence of "completed" is required before finishing, not any particular starting
  // status.
  EXPECT_NE(iv["status"], "completed");
  auto finish = "interviews/" + std::to_string(iv["id"].get<int>()) + "/finish/";
  Json transcript = {{{"role", "assistant"}, {"content", "请做自我介绍"}}, {{"role", "user"}, {"content", "我叫张三"}}};
  auto done = s.call("POST", finish, Json{{"transcript", transcript}, {"duration_seconds", 754}}, t).data();
  EXPECT_EQ(done["transcript"], transcript);
  EXPECT_EQ(done["duration_seconds"], 754);
  // The window's guard may finish again with an empty body: the first result stays.
  auto again = s.call("POST", finish, Json::object(), t).data();
  EXPECT_EQ(again["transcript"], transcript);
  EXPECT_EQ(again["duration_seconds"], 754);
  // Deleting the job keeps the record and its copied title.
  s.call("DELETE", "jobs/" + std::to_string(job["id"].get<int>()) + "/", "", t);
  auto list = s.call("GET", "interviews/", "", t).data();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["job_title"], "前端工程师");
  // The link to the deleted job becomes null while the copied title stays readable.
  EXPECT_TRUE(list[0]["job"].is_null());
  // Refused with 400: at this point the user has no jobs left, and "phone" is not one of the types
  // used above.
  auto bad = s.call("POST", "interviews/", Json{{"job", 1}, {"interview_type", "phone"}}, t);
  EXPECT_EQ(bad.status, 400);
}

// The usage total sums the AI usage ledger by source and by day over 14 days. Interview count and
// seconds come only from finished interviews.
TEST(Records, UsageSumsTheLedgerAndFinishedInterviews) {
  TestService s;
  std::string t = s.sign_in("13800000001");
  auto empty = s.call("GET", "analyses/token-usage/", "", t).data();
  EXPECT_EQ(empty["total"], 0);
  EXPECT_EQ(empty["items"], Json::array());
  // The daily list has 14 entries even when nothing was ever used.
  ASSERT_EQ(empty["daily"].size(), 14u);

  // Finishing may write a review (and its own usage) in the background: measure on top of it.
  auto job = s.call("POST", "jobs/", Json{{"title", "T"}, {"jd_text", "JD"}}, t).data()["id"];
  auto iv = s.call("POST", "interviews/", Json{{"job", job}, {"interview_type", "text"}}, t).data()["id"];
  // This second interview is never finished, so it must not raise interview_count (1) or
  // interview_seconds (120).
  s.call("POST", "interviews/", Json{{"job", job}, {"interview_type", "text"}}, t);  // never finished
  s.call("POST", "interviews/" + std::to_string(iv.get<int>()) + "/finish/", Json{{"duration_seconds", 120}}, t);
  // Waiting for background work puts any review usage into the baseline, so the deltas below
  // contain only the rows planted here.
  s.ctx().background->wait_idle();
  auto base = s.call("GET", "analyses/token-usage/", "", t).data();
  // Gives a source's total, or 0 when the source is absent, so a delta still works for a source
  // that first appears after the baseline.
  auto item = [](const Json& usage, const std::string& source) -> std::int64_t {
    for (const auto& i : usage["items"]) {
      if (i["source"] == source) return i["total"].get<std::int64_t>();
    }
    return 0;
  };

  const auto uid = *s.ctx().tokens.verify(t, s.now());
  {
    auto db = s.ctx().db->connection();
    // Twenty days back is outside the daily window but still counts in the total: 300 + 100 + 50 =
    // 450.
    record_ai_usage(db, uid, "question_generate", 300, s.now() - 86400 * 20);  // outside the 14 days
    // One day back lands in daily[12] (+100), and the row written at s.now() lands in daily[13]
    // (+50).
    record_ai_usage(db, uid, "resume_analysis", 100, s.now() - 86400);
    record_ai_usage(db, uid, "resume_analysis", 50, s.now());
  }
  auto u = s.call("GET", "analyses/token-usage/", "", t).data();
  EXPECT_EQ(u["total"].get<std::int64_t>() - base["total"].get<std::int64_t>(), 450);
  EXPECT_EQ(u["interview_seconds"], 120);
  EXPECT_EQ(u["interview_count"], 1);
  EXPECT_EQ(item(u, "question_generate") - item(base, "question_generate"), 300);
  EXPECT_EQ(item(u, "resume_analysis") - item(base, "resume_analysis"), 150);
  // Items must come sorted by total, largest first.
  for (std::size_t i = 1; i < u["items"].size(); ++i) {
    EXPECT_GE(u["items"][i - 1]["total"], u["items"][i]["total"]);  // largest first
  }
  ASSERT_EQ(u["daily"].size(), 14u);
  // The last bucket is today's local date, so daily[0] is thirteen days earlier.
  EXPECT_EQ(u["daily"][13]["date"], local_date(s.now()));
  EXPECT_EQ(u["daily"][13]["total"].get<std::int64_t>() - base["daily"][13]["total"].get<std::int64_t>(), 50);
  EXPECT_EQ(u["daily"][12]["total"].get<std::int64_t>() - base["daily"][12]["total"].get<std::int64_t>(), 100);
  EXPECT_LT(u["daily"][0]["date"].get<std::string>(), u["daily"][13]["date"].get<std::string>());
}

// The latest resume endpoint returns the newest resume analysis, or an empty object when there is
// none.
TEST(Records, LatestResumeAnalysisIsTheNewestReportOrEmpty) {
  TestService s;
  std::string t = s.sign_in("13800000001");
  // With no analysis the answer is an empty object, not null or an error.
  EXPECT_EQ(s.call("GET", "analyses/latest-resume/", "", t).data(), Json::object());
  const auto uid = *s.ctx().tokens.verify(t, s.now());
  {
    auto db = s.ctx().db->connection();
    // The second row is one second newer, so "newest" is unambiguous; its score of 75 is the one
    // expected back.
    insert_analysis(db, uid, std::nullopt, kAnalysisResume, 60, "", "", Json{{"summary", "旧"}}, s.now());
    insert_analysis(db, uid, std::nullopt, kAnalysisResume, 75, "", "", Json{{"summary", "新"}, {"highlights", {"A"}}},
                    s.now() + 1);
  }
  auto report = s.call("GET", "analyses/latest-resume/", "", t).data();
  EXPECT_EQ(report["summary"], "新");
  EXPECT_EQ(report["score"], 75);
  // Reading the latest analysis leaves both rows in the full list.
  EXPECT_EQ(s.call("GET", "analyses/", "", t).data().size(), 2u);
}

}  // namespace
}  // namespace lumora::testing
