/*
 * Checks that a user's records cannot be read, changed or referenced through another user's token,
 * and that lists are ordered and dated as clients expect. fill_user gives one account a record in
 * every list, and everything snapshots all six lists as JSON keyed by path. The first test
 * compares those snapshots before and after a second user's requests, so a forbidden request that
 * still changed something fails even when it answered 404.
 */
#include <sstream>

#include "services/admin_commands.hpp"
#include "storage/records/analysis_record.hpp"
#include "test_service.hpp"

namespace lumora::testing {
namespace {

// Ids stay 0 until fill_user sets them.
struct Owned {
  std::string token;
  std::int64_t job = 0, question = 0, interview = 0, notice = 0, resume = 0;
};

// A user with one record of every kind.
Owned fill_user(TestService& s, const std::string& mobile) {
  Owned o;
  o.token = s.sign_in(mobile);
  o.job =
      s.call("POST", "jobs/", Json{{"title", "数据分析师"}, {"jd_text", "负责经营分析"}, {"source", "paste"}}, o.token)
          .data()["id"]
          .get<std::int64_t>();
  o.question = s.call("POST", "questions/",
                      Json{{"job", o.job},
                           {"category", "frequent"},
                           {"importance", 2},
                           {"content", "介绍一个你做过的分析项目"},
                           {"answer_guide", ""}},
                      o.token)
                   .data()["id"]
                   .get<std::int64_t>();
  o.interview = s.call("POST", "interviews/", Json{{"job", o.job}, {"interview_type", "text"}}, o.token)
                    .data()["id"]
                    .get<std::int64_t>();
  o.resume = s.upload(o.token, "简历.pdf", pdf_bytes(1000)).data()["id"].get<std::int64_t>();
  std::ostringstream out, err;
  // The notice comes from the admin command addressed by mobile number, and it must exit with 0.
  EXPECT_EQ(run_admin_command(s.ctx().config, {"notify", "--mobile", mobile, "--title", "欢迎", "--content", "你好"},
                              out, err),
            0)
      << err.str();
  // That notice is the account's only one, so it sits at index 0.
  o.notice = s.call("GET", "notices/", "", o.token).data()[0]["id"].get<std::int64_t>();
  auto user = s.ctx().tokens.verify(o.token, s.now());
  auto db = s.ctx().db->connection();
  // The match analysis is inserted straight into the database under the user id taken from the
  // token.
  insert_analysis(db, *user, o.job, kAnalysisMatch, 81, "数据分析师", "", Json{{"summary", "匹配"}}, s.now());
  return o;
}

Json everything(TestService& s, const std::string& token) {
  Json all;
  for (const char* list : {"jobs/", "questions/", "interviews/", "resumes/", "notices/", "analyses/"}) {
    all[list] = s.call("GET", list, "", token).data();
  }
  return all;
}

TEST(Isolation, AnotherUsersIdsAnswer404AndChangeNothing) {
  TestService s;
  Owned a = fill_user(s, "13800000001");
  std::string b = s.sign_in("13800000002");
  const Json before = everything(s, a.token);

  auto id = [](std::int64_t n) { return std::to_string(n); };
  struct Case {
    std::string method, path;
    Json body;
  } cases[] = {
      {"PATCH", "jobs/" + id(a.job) + "/", Json{{"title", "改掉"}, {"jd_text", "改掉"}}},
      {"DELETE", "jobs/" + id(a.job) + "/", nullptr},
      {"POST", "resumes/" + id(a.resume) + "/update-profile/",
       Json{{"parsed_data", {{"name", "x"}}}, {"parsed_text", "x"}}},
      {"PATCH", "questions/" + id(a.question) + "/", Json{{"importance", 3}}},
      {"POST", "questions/" + id(a.question) + "/favorite/", Json::object()},
      {"POST", "questions/" + id(a.question) + "/practice/", Json{{"answer", "别人的回答"}}},
      {"POST", "interviews/" + id(a.interview) + "/finish/",
       Json{{"transcript", Json::array()}, {"duration_seconds", 5}}},
      {"DELETE", "interviews/" + id(a.interview) + "/", nullptr},
      {"GET", "notices/" + id(a.notice) + "/", nullptr},
      {"DELETE", "notices/" + id(a.notice) + "/", nullptr},
      // Records referenced from a body are scoped the same way.
      {"POST", "interviews/", Json{{"job", a.job}, {"interview_type", "text"}}},
      {"POST", "questions/", Json{{"job", a.job}, {"category", "predicted"}, {"importance", 1}, {"content", "题目"}}},
      // Ids that exist for nobody behave the same.
      {"PATCH", "jobs/99999/", Json{{"title", "x"}}},
      {"DELETE", "jobs/999999999999999999999/", nullptr},
  };
  for (const auto& c : cases) {
    // Cases with a null body send an empty body instead of JSON.
    auto r = c.body.is_null() ? s.call(c.method, c.path, "", b) : s.call(c.method, c.path, c.body, b);
    // The answer must be the same 404 with code 4004 as for the ids below that exist for nobody,
    // so another user's record looks the same as a missing one.
    EXPECT_EQ(r.status, 404) << c.method << " " << c.path << " " << r.body.dump();
    EXPECT_EQ(r.code(), 4004) << c.method << " " << c.path;
  }
  // The snapshot must be unchanged, so the failed writes left the owner's data intact.
  EXPECT_EQ(everything(s, a.token), before);
  const Json others = everything(s, b);
  // Every one of b's lists is empty, so the refused creates made nothing under b.
  for (const auto& [list, items] : others.items()) EXPECT_TRUE(items.empty()) << list;
}

TEST(Isolation, ListsAreNewestFirstAndHoldOnlyOwnRecords) {
  TestService s;
  std::string a = s.sign_in("13800000001");
  std::string b = s.sign_in("13800000002");
  for (const char* title : {"第一个", "第二个", "第三个"}) {
    // One second between creates gives each job a distinct creation time to sort on.
    s.advance(1);
    s.call("POST", "jobs/", Json{{"title", title}, {"jd_text", "JD"}}, a);
  }
  s.call("POST", "jobs/", Json{{"title", "别人的"}, {"jd_text", "JD"}}, b);
  auto jobs = s.call("GET", "jobs/", "", a).data();
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(jobs[0]["title"], "第三个");
  EXPECT_EQ(jobs[2]["title"], "第一个");
  EXPECT_TRUE(jobs[0]["id"].is_number_integer());
  // ISO 8601 with a zone.
  std::string created = jobs[0]["create_datetime"];
  // The shape YYYY-MM-DDTHH:MM:SS+HH:MM is 25 characters, with 'T' at index 10 and the zone sign
  // at index 19.
  EXPECT_TRUE(created.size() == 25 && created[10] == 'T' && (created[19] == '+' || created[19] == '-')) << created;
}

}  // namespace
}  // namespace lumora::testing
