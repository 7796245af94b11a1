// What the service sends against contract/schema: every record read into its generated struct
// and written back is the same JSON, member order included.
#include <gtest/gtest.h>

#include "contract_records.hpp"
#include "storage/records/analysis_record.hpp"
#include "storage/records/notice_record.hpp"
#include "test_service.hpp"

namespace lumora::testing {
namespace {

// The ASSERT macros return from this helper only, so a failure ends the check of one list while
// the test goes on to the next list.
template <typename Record>
void expect_each_as_its_schema_says(const Json& list) {
  ASSERT_TRUE(list.is_array());
  // An empty list would pass the loop without checking anything, so each list must hold at least
  // one record.
  ASSERT_FALSE(list.empty());
  for (const auto& sent : list) {
    SCOPED_TRACE(sent.dump());
    Json again;
    // A missing member, or one of the wrong type, throws from get, and the trace above shows which
    // record failed.
    ASSERT_NO_THROW(again = Json(sent.get<Record>()));
    // Members compare in order; numbers by value (a score of 75 is 75.0 in the struct).
    EXPECT_EQ(again, sent);
  }
}

TEST(WireRecords, EveryListedRecordIsWhatItsSchemaSays) {
  TestService s;
  const std::string t = s.sign_in("13800000001");
  const auto job =
      s.call("POST", "jobs/", Json{{"title", "前端工程师"}, {"company", "某公司"}, {"jd_text", "React"}}, t)
          .data()["id"];
  // The records cover both sides of optional members: one question has a job and the next a null
  // one, and one interview is finished while the other is left open.
  s.call("POST", "questions/",
         Json{{"job", job}, {"category", "professional"}, {"importance", 3}, {"content", "讲讲索引"}}, t);
  s.call("POST", "questions/", Json{{"job", nullptr}, {"content", "自我介绍"}}, t);
  const auto run = s.call("POST", "interviews/", Json{{"job", job}, {"interview_type", "text"}}, t).data()["id"];
  s.call("POST", "interviews/", Json{{"job", job}, {"interview_type", "text"}}, t);
  s.call("POST", "interviews/" + std::to_string(run.get<int>()) + "/finish/", Json{{"duration_seconds", 120}}, t);
  s.call("POST", "resumes/create-online/", Json{{"parsed_data", {{"name", "张三"}, {"honors", {"奖学金"}}}}}, t);
  // The user id comes from checking the token at the test clock's time.
  const auto uid = *s.ctx().tokens.verify(t, s.now());
  {
    // The braces end this connection's life before the reads below go through the service.
    auto db = s.ctx().db->connection();
    insert_analysis(db, uid, job.get<std::int64_t>(), kAnalysisMatch, 75, "前端工程师", "某公司",
                    Json{{"summary", "匹配"}}, s.now());
    // This analysis has no job, an empty title and company, and a fractional score, against the
    // first one's whole 75.
    insert_analysis(db, uid, std::nullopt, kAnalysisResume, 62.5, "", "", Json{{"summary", "简历"}}, s.now());
    publish_notice(db, NoticeAudience{.user_id = uid}, "通知", "内容", "system", s.now());
  }

  expect_each_as_its_schema_says<contract::Job>(s.call("GET", "jobs/", "", t).data());
  expect_each_as_its_schema_says<contract::Question>(s.call("GET", "questions/", "", t).data());
  expect_each_as_its_schema_says<contract::Interview>(s.call("GET", "interviews/", "", t).data());
  expect_each_as_its_schema_says<contract::Resume>(s.call("GET", "resumes/", "", t).data());
  expect_each_as_its_schema_says<contract::Analysis>(s.call("GET", "analyses/", "", t).data());
  expect_each_as_its_schema_says<contract::Notice>(s.call("GET", "notices/", "", t).data());
  // Token usage and the updated user come back as single objects, so each is wrapped in a
  // one-element array for the helper.
  expect_each_as_its_schema_says<contract::Usage>(Json::array({s.call("GET", "analyses/token-usage/", "", t).data()}));
  expect_each_as_its_schema_says<contract::User>(
      Json::array({s.call("POST", "update_wxuser_info/", Json{{"nickname", "小张"}}, t).data()}));
}

}  // namespace
}  // namespace lumora::testing
