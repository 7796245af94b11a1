/*
 * Checks the HTTP contract that all routes share: the code/msg/data envelope, Chinese error
 * messages with per-field errors, which browser origins may call the service, and agreement pages
 * that need no sign-in. Each test starts its own TestService. The bad-input test sends every case
 * with one signed-in token, then confirms through the list routes and row counts that no refused
 * request stored anything. has_chinese is how the tests decide that a message is written in
 * Chinese.
 */
#include "test_service.hpp"

namespace lumora::testing {
namespace {

// In UTF-8, a byte from 0xE4 to 0xE9 leads a three-byte character in U+4000 through U+9FFF, the
// range of the common CJK ideographs. Finding any such byte counts, so a single Chinese character
// is enough.
bool has_chinese(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0xE4 && c <= 0xE9) return true;
  }
  return false;
}

TEST(Contract, SuccessEnvelopeHasCodeMsgData) {
  TestService s;
  auto a = s.call("GET", "health/");
  ASSERT_EQ(a.status, 200);
  // The first member of the body must be code.
  auto it = a.body.begin();
  EXPECT_EQ(it.key(), "code");
  // 2000 is the success code; every refused case below must carry a different one.
  EXPECT_EQ(a.body["code"], 2000);
  EXPECT_EQ(a.body["msg"], "");
  EXPECT_TRUE(a.body.contains("data"));
}

TEST(Contract, BadInputIsRefusedInChineseAndStoresNothing) {
  TestService s;
  std::string token = s.sign_in("13800000001");
  struct Case {
    const char* label;
    std::string method, path, body;
    int status;
    const char* field;  // expected field error, or nullptr
  } cases[] = {
      {"malformed JSON", "POST", "jobs/", "{\"title\":", 400, nullptr},
      {"not an object", "POST", "jobs/", "[1,2]", 400, nullptr},
      {"invalid UTF-8", "POST", "jobs/", "{\"title\":\"\xff\xfe\",\"jd_text\":\"x\"}", 400, nullptr},
      {"deeply nested", "POST", "resumes/create-online/",
       "{\"parsed_data\":" + std::string(100000, '[') + std::string(100000, ']') + "}", 400, nullptr},
      {"missing title", "POST", "jobs/", R"({"jd_text":"JD"})", 400, "title"},
      {"blank title", "POST", "jobs/", R"({"title":"　 ","jd_text":"JD"})", 400, "title"},
      {"title of wrong type", "POST", "jobs/", R"({"title":5,"jd_text":"JD"})", 400, "title"},
      {"skills not a list", "POST", "jobs/", R"({"title":"T","jd_text":"JD","skills":"Go"})", 400, "skills"},
      {"skills of objects", "POST", "jobs/", R"({"title":"T","jd_text":"JD","skills":[{}]})", 400, "skills"},
      {"oversized body", "POST", "jobs/", "{\"title\":\"T\",\"jd_text\":\"" + std::string(2100000, 'a') + "\"}", 413,
       nullptr},
      {"importance out of range", "POST", "questions/", R"({"content":"题","importance":7})", 400, "importance"},
      {"unknown category", "POST", "questions/", R"({"content":"题","category":"x"})", 400, "category"},
      {"question without content", "POST", "questions/", R"({"importance":1})", 400, "content"},
      {"interview without job", "POST", "interviews/", R"({"interview_type":"text"})", 400, "job"},
      {"gender as text", "POST", "update_wxuser_info/", R"({"nickname":"小王","gender":"男"})", 400, "gender"},
      {"feedback too short", "POST", "feedbacks/", R"({"category":"suggestion","content":"  四个字啊  "})", 400,
       "content"},
      {"profile not an object", "POST", "resumes/create-online/", R"({"parsed_data":"x"})", 400, "parsed_data"},
      {"optimization without wechat", "POST", "resume-optimizations/",
       R"({"service_type":"full","work_experience":"1-3年","contact_mobile":"138-0000-0001","contact_wechat":" ","requirement":"改"})",
       400, "contact_wechat"},
      {"wrong confirmation", "POST", "delete_account/", R"({"confirmation":"delete"})", 400, "confirmation"},
      {"unknown path", "GET", "nothing-here/", "", 404, nullptr},
      {"unknown agreement", "GET", "agreements/cookies/", "", 404, nullptr},
  };
  // Each case must give the expected status, a JSON object whose code is not 2000, and a Chinese
  // msg. When a field is named, the body holds that field as a list whose first entry equals msg.
  for (const auto& c : cases) {
    auto a = s.call(c.method, c.path, c.body, token);
    EXPECT_EQ(a.status, c.status) << c.label << " " << a.body.dump();
    ASSERT_TRUE(a.body.is_object()) << c.label;
    EXPECT_NE(a.code(), 2000) << c.label;
    EXPECT_TRUE(has_chinese(a.msg())) << c.label << " " << a.msg();
    if (c.field) {
      ASSERT_TRUE(a.body.contains(c.field)) << c.label << " " << a.body.dump();
      EXPECT_EQ(a.body[c.field][0], a.msg()) << c.label;
    }
  }
  // None of the refused requests may have left a record behind.
  for (const char* list : {"jobs/", "questions/", "interviews/", "resumes/"}) {
    EXPECT_TRUE(s.call("GET", list, "", token).data().empty()) << list;
  }
  // Counted for user id 1, taken to be the only user signed in on this fresh service.
  EXPECT_EQ(s.rows_of("feedbacks", 1), 0);
  EXPECT_EQ(s.rows_of("resume_optimizations", 1), 0);
  EXPECT_EQ(s.call("GET", "health/").status, 200);  // still serving
}

TEST(Contract, CorsForTheAppAndConfiguredPagesOnly) {
  // The configured page has a trailing slash, yet the origin without it is accepted below, so the
  // slash is ignored when matching.
  TestService s({"http://localhost:5173/"});
  for (const std::string origin : {"lumora://app", "http://localhost:5173"}) {
    auto preflight = s.call("OPTIONS", "jobs/", "", "",
                            {{"Origin", origin},
                             {"Access-Control-Request-Method", "PATCH"},
                             {"Access-Control-Request-Headers", "authorization,content-type"}});
    // A preflight answers 204 and echoes the exact origin rather than a wildcard.
    EXPECT_EQ(preflight.status, 204) << origin;
    EXPECT_EQ(httplib::detail::get_header_value(preflight.headers, "Access-Control-Allow-Origin", 0, ""), origin);
    std::string methods = httplib::detail::get_header_value(preflight.headers, "Access-Control-Allow-Methods", 0, "");
    for (const char* m : {"GET", "POST", "PATCH", "DELETE"}) EXPECT_NE(methods.find(m), std::string::npos) << m;
    std::string headers = httplib::detail::get_header_value(preflight.headers, "Access-Control-Allow-Headers", 0, "");
    EXPECT_NE(headers.find("Authorization"), std::string::npos);
    EXPECT_NE(headers.find("Content-Type"), std::string::npos);
    // Errors carry the headers too, or the page could not read the message.
    auto denied = s.call("GET", "jobs/", "", "", {{"Origin", origin}});
    EXPECT_EQ(denied.status, 401);
    EXPECT_EQ(httplib::detail::get_header_value(denied.headers, "Access-Control-Allow-Origin", 0, ""), origin);
  }
  // Any page in the user's browser can reach a loopback port: other origins are refused before
  // any work, anonymous routes and preflights included.
  for (const std::string origin : {"http://evil.example", "http://127.0.0.1:5173", "http://localhost:4173", "null",
                                   "http://localhost:5173.evil.example", "https://localhost:5173"}) {
    // Each origin differs from an allowed one by host, port, scheme or an appended domain, or is
    // null. The health check, a preflight and the SMS route all answer 403 with no CORS header.
    for (const auto& [method, path] :
         {std::pair{"GET", "health/"}, {"OPTIONS", "jobs/"}, {"POST", "send_phone_sms_code/"}}) {
      auto a = s.call(method, path, method == std::string("POST") ? R"({"mobile":"13800138000"})" : "", "",
                      {{"Origin", origin}});
      EXPECT_EQ(a.status, 403) << origin << " " << path;
      EXPECT_FALSE(a.headers.count("Access-Control-Allow-Origin")) << origin;
    }
  }
  // No SMS outbox file exists, so the refused POSTs never reached the code-sending step.
  EXPECT_FALSE(std::filesystem::exists(s.data_dir() / "sms-outbox.jsonl"));
}

TEST(Contract, AgreementsNeedNoSignIn) {
  TestService s;
  // Fetched without a token; both agreements need a Chinese title and more than 100 bytes of
  // content.
  for (const char* kind : {"privacy", "terms"}) {
    auto a = s.call("GET", std::string("agreements/") + kind + "/");
    ASSERT_EQ(a.status, 200);
    EXPECT_TRUE(has_chinese(a.data()["title"].get<std::string>()));
    EXPECT_GT(a.data()["content"].get<std::string>().size(), 100u);
  }
}

}  // namespace
}  // namespace lumora::testing
