// Requests an attacker or a broken client sends: refused early, never a crash or a held worker.
#include "http/ai_call_limit.hpp"
#include "http/request_guard.hpp"
#include "platform/base64url.hpp"
#include "raw_http.hpp"
#include "storage/list_cache.hpp"
#include "storage/records/ai_call_record.hpp"
#include "test_service.hpp"

namespace lumora::testing {
namespace {

std::string post_head(int port, const std::string& extra, const std::string& host = "") {
  return "POST /api/app/send_phone_sms_code/ HTTP/1.1\r\nHost: " +
         (host.empty() ? "127.0.0.1:" + std::to_string(port) : host) + "\r\nContent-Type: application/json\r\n" +
         extra + "\r\n";
}

Json envelope_of(const RawAnswer& a) {
  const auto body = a.text.find("\r\n\r\n");
  return body == std::string::npos ? Json() : Json::parse(a.text.substr(body + 4), nullptr, false);
}

struct HeadCase {
  const char* name;
  std::string extra;  // further header lines; the body is never sent
  std::string host;   // empty: the service's own 127.0.0.1:port
  int status;
};

TEST(RequestHead, RefusedBeforeAnyBodyIsRead) {
  TestService s;
  const int port = s.port();
  const std::vector<HeadCase> cases = {
      {"chunked", "Transfer-Encoding: chunked\r\n", "", 411},
      {"gzip", "Content-Encoding: gzip\r\nContent-Length: 100\r\n", "", 415},
      {"br", "Content-Encoding: br\r\nContent-Length: 100\r\n", "", 415},
      {"deflate", "Content-Encoding: deflate\r\nContent-Length: 100\r\n", "", 415},
      {"declared too large", "Content-Length: 999999999999\r\n", "", 413},
      {"foreign host", "Content-Length: 100\r\n", "attacker.example:" + std::to_string(port), 421},
      {"loopback name, other port", "Content-Length: 100\r\n", "localhost:1", 421},
  };
  for (const auto& c : cases) {
    // Nothing of the announced body follows: an answer proves the body was never waited for (the
    // exchange gives up before the service's read time-out would have produced any answer).
    auto a = raw_exchange(port, post_head(port, c.extra, c.host));
    EXPECT_EQ(a.status, c.status) << c.name << "\n" << a.text;
    auto envelope = envelope_of(a);
    EXPECT_TRUE(envelope.is_object() && envelope.contains("code") && envelope["msg"].is_string()) << c.name;
  }
  // The service still answers normally afterwards.
  EXPECT_EQ(s.call("GET", "health/").status, 200);
}

TEST(RequestHead, BodyWithoutLengthIsEmptyAndAnsweredAtOnce) {
  TestService s;
  auto a = raw_exchange(s.port(), post_head(s.port(), ""));
  EXPECT_EQ(a.status, 400) << a.text;
  EXPECT_EQ(envelope_of(a)["msg"], "请输入手机号");
}

TEST(RequestHead, HostTable) {
  const std::vector<std::string> public_hosts = {"interview.example.com"};
  struct Row {
    const char* host;
    bool allowed;
  };
  for (const Row& r : std::initializer_list<Row>{{"127.0.0.1:8765", true},
                                                 {"localhost:8765", true},
                                                 {"LOCALHOST:8765", true},
                                                 {"[::1]:8765", true},
                                                 {"127.1.2.3:8765", true},
                                                 {"interview.example.com", true},
                                                 {"interview.example.com:443", true},
                                                 {"127.0.0.1:8766", false},
                                                 {"127.0.0.1", false},
                                                 {"localhost.attacker.example:8765", false},
                                                 {"attacker.example:8765", false},
                                                 {"128.0.0.1:8765", false},
                                                 {"127.0.0.1.nip.io:8765", false},
                                                 {"[::2]:8765", false},
                                                 {"127.0.0.1:8765x", false},
                                                 {"", false}}) {
    EXPECT_EQ(is_allowed_host(r.host, 8765, public_hosts), r.allowed) << r.host;
  }
}

TEST(Tokens, AlgThatIsNotTextIsRefusedAs401) {
  TestService s;
  s.sign_in("13800000011");
  for (const char* header : {R"({"alg":5,"typ":"JWT"})", R"({"alg":null})", R"({"alg":["HS256"]})", R"([1,2])"}) {
    const std::string token =
        base64url_encode(header) + "." + base64url_encode(R"({"user_id":1,"exp":9999999999})") + ".c2lnbmF0dXJl";
    auto a = s.call("GET", "jobs/", "", token);
    EXPECT_EQ(a.status, 401) << header;
    EXPECT_EQ(a.code(), codes::unauthorized) << header;
  }
}

TEST(BodyNumbers, OutOfRangeNumbersAreFieldErrors) {
  TestService s;
  auto token = s.sign_in("13800000012");
  auto job = s.call("POST", "jobs/", Json{{"title", "测试岗位"}, {"jd_text", "负责测试"}}, token).data()["id"];
  auto question = s.call("POST", "questions/", Json{{"content", "自我介绍"}}, token).data()["id"];
  for (const char* number : {"1e300", "-1e300", "18446744073709551615", "9223372036854775808", "2.5"}) {
    auto a =
        s.call("PATCH", "questions/" + question.dump() + "/", std::string(R"({"importance":)") + number + "}", token);
    EXPECT_EQ(a.status, 400) << number;
    EXPECT_TRUE(a.body.contains("importance")) << number << a.body.dump();
    auto b = s.call("POST", "interviews/", std::string(R"({"interview_type":"text","job":)") + number + "}", token);
    EXPECT_EQ(b.status, 400) << number;
  }
  EXPECT_EQ(s.call("POST", "interviews/", Json{{"job", job}, {"interview_type", "text"}}, token).status, 200);
}

TEST(ListCacheBound, KeepsAtMostItsLimitAndNeverAStaleList) {
  ListCache cache(3);
  for (std::int64_t user = 1; user <= 10; ++user) cache.put("jobs", user, 0, std::make_shared<const std::string>("[]"));
  EXPECT_LE(cache.size(), 3u);

  // A reader that saw version 4 before a write stores its text late, after a reader of version 5
  // did: the older text must neither replace the newer one nor be given out for version 5.
  cache.put("jobs", 42, 5, std::make_shared<const std::string>("fresh"));
  cache.put("jobs", 42, 4, std::make_shared<const std::string>("stale"));
  ASSERT_TRUE(cache.get("jobs", 42, 5));
  EXPECT_EQ(*cache.get("jobs", 42, 5), "fresh");
  EXPECT_FALSE(cache.get("jobs", 42, 4));
  EXPECT_FALSE(cache.get("jobs", 42, 6));  // another instance changed the list since

  // A reader noting the version it read must not lower what a writer noted meanwhile.
  cache.note_version("jobs", 42, 7);
  cache.note_version("jobs", 42, 6);
  EXPECT_EQ(cache.noted_version("jobs", 42), 7);
  EXPECT_FALSE(cache.noted_version("jobs", 43));
}

TEST(AiCalls, LimitedPerUserAcrossInstancesUntilTheLeaseRunsOut) {
  TestService s;
  const auto first = *s.ctx().tokens.verify(s.sign_in("13800000031"), s.now());
  const auto second = *s.ctx().tokens.verify(s.sign_in("13800000032"), s.now());
  auto clock = [&s] { return s.now(); };
  // Two limits on one database stand for two instances of the service.
  AiCallLimit here(*s.ctx().db, clock, 3, 600);
  AiCallLimit there(*s.ctx().db, clock, 3, 600);
  std::vector<AiCallLimit::Slot> held;
  for (auto* limit : {&here, &there, &here}) {
    auto slot = limit->try_acquire(first);
    ASSERT_TRUE(slot);
    held.push_back(std::move(*slot));
  }
  EXPECT_FALSE(there.try_acquire(first));
  EXPECT_TRUE(there.try_acquire(second));  // another user is not held back
  held.pop_back();
  EXPECT_TRUE(there.try_acquire(first));

  // Calls of an instance killed mid-call are never released; they stop counting at their lease.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(start_ai_call(s.ctx().db->connection(), second, 3, s.now(), s.now() + 600));
  EXPECT_FALSE(here.try_acquire(second));
  s.advance(601);
  EXPECT_TRUE(here.try_acquire(second));
}

}  // namespace
}  // namespace lumora::testing
