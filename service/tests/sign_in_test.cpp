/*
 * Tests sign-in by phone code: codes read from the outbox, the one-minute resend interval, expiry,
 * locking after wrong tries, field errors, rejected tokens and the secret file. The second part
 * checks failure budgets per number per hour and per day, and for all numbers together. s.advance
 * moves the service clock, so time rules are checked without waiting, and s.outbox_code reads the
 * last code sent to a number.
 */
#include "platform/base64url.hpp"
#include "platform/token_signer.hpp"
#include "services/sign_in_codes.hpp"
#include "test_service.hpp"

namespace lumora::testing {
namespace {

const std::string kMobile = "13800138000";

Answer send_code(TestService& s, const std::string& mobile = kMobile) {
  return s.call("POST", "send_phone_sms_code/", Json{{"mobile", mobile}}, "");
}

Answer login(TestService& s, const std::string& code, const std::string& mobile = kMobile) {
  return s.call("POST", "phone_login/", Json{{"mobile", mobile}, {"sms_code", code}}, "");
}

// Always differs from `code`: any code except "000000" maps to "000000", and "000000" maps to
// "111111".
std::string wrong_code(const std::string& code) { return code == "000000" ? "111111" : "000000"; }

TEST(SignIn, CodeFromOutboxSignsInAndCreatesTheUserOnce) {
  TestService s;
  ASSERT_EQ(send_code(s).status, 200);
  std::string code = s.outbox_code(kMobile);
  ASSERT_EQ(code.size(), 6u);

  auto first = login(s, code);
  ASSERT_EQ(first.status, 200) << first.body.dump();
  // 2000 is the success code in the answer's envelope.
  EXPECT_EQ(first.code(), 2000);
  const Json& user = first.data();
  for (const char* key : {"mobile", "nickname", "gender", "email", "province", "city"}) {
    EXPECT_TRUE(user.contains(key)) << key;
  }
  EXPECT_EQ(user["mobile"], kMobile);
  std::string token = user["token"]["access"].get<std::string>();
  EXPECT_EQ(s.call("GET", "jobs/", "", token).status, 200);

  // A code works once; the next sign-in needs a new code (after the minute) and finds the same user.
  EXPECT_EQ(login(s, code).status, 400);
  // Sixty seconds must pass before the same number may get a new code.
  s.advance(60);
  ASSERT_EQ(send_code(s).status, 200);
  auto second = login(s, s.outbox_code(kMobile));
  ASSERT_EQ(second.status, 200);
  EXPECT_EQ(second.data()["id"], user["id"]);
}

TEST(SignIn, OneCodePerNumberPerMinute) {
  TestService s;
  ASSERT_EQ(send_code(s).status, 200);
  // After 59 of the 60 seconds the refusal names 1 second left, and one more second allows a new
  // code.
  s.advance(59);
  auto again = send_code(s);
  EXPECT_EQ(again.status, 429);
  EXPECT_NE(again.code(), 2000);
  EXPECT_NE(again.msg().find("1 秒后再试"), std::string::npos) << again.msg();
  // Other numbers are not held up.
  EXPECT_EQ(send_code(s, "13900139000").status, 200);
  s.advance(1);
  EXPECT_EQ(send_code(s).status, 200);
}

TEST(SignIn, CodeExpiresAfterFiveMinutes) {
  TestService s;
  ASSERT_EQ(send_code(s).status, 200);
  std::string code = s.outbox_code(kMobile);
  // At exactly 300 seconds the code is already expired.
  s.advance(300);
  auto late = login(s, code);
  EXPECT_EQ(late.status, 400);
  EXPECT_EQ(late.msg(), "验证码已过期，请重新获取");
}

TEST(SignIn, FiveWrongTriesLockTheCode) {
  TestService s;
  ASSERT_EQ(send_code(s).status, 200);
  std::string code = s.outbox_code(kMobile);
  // Four wrong tries give the wrong-code message, and the fifth locks the code. After that even
  // the right code is refused with the lock message.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(login(s, wrong_code(code)).msg(), "验证码错误，请重新输入");
  EXPECT_EQ(login(s, wrong_code(code)).msg(), "验证码错误次数过多，请重新获取");
  auto locked = login(s, code);
  EXPECT_EQ(locked.status, 400);
  EXPECT_EQ(locked.msg(), "验证码错误次数过多，请重新获取");
  // A fresh code unlocks.
  s.advance(60);
  ASSERT_EQ(send_code(s).status, 200);
  EXPECT_EQ(login(s, s.outbox_code(kMobile)).status, 200);
}

TEST(SignIn, BadNumbersAndCodesAreFieldErrors) {
  TestService s;
  struct Case {
    Json body;
    const char* path;
    const char* field;
  } cases[] = {
      {Json{{"mobile", "1380013800"}}, "send_phone_sms_code/", "mobile"},
      {Json{{"mobile", "1380013800a"}}, "send_phone_sms_code/", "mobile"},
      {Json::object(), "send_phone_sms_code/", "mobile"},
      {Json{{"mobile", Json::array()}}, "send_phone_sms_code/", "mobile"},
      {Json{{"mobile", kMobile}, {"sms_code", "12345"}}, "phone_login/", "sms_code"},
      {Json{{"mobile", kMobile}}, "phone_login/", "sms_code"},
  };
  for (const auto& c : cases) {
    auto a = s.call("POST", c.path, c.body, "");
    EXPECT_EQ(a.status, 400) << c.body.dump();
    ASSERT_TRUE(a.body.contains(c.field)) << a.body.dump();
    // The field error comes first, so a client reading the first member finds the message.
    EXPECT_EQ(a.body.begin().key(), c.field);
    // The field's first error and msg carry the same text.
    EXPECT_EQ(a.body[c.field][0], a.msg());
  }
  // Nothing was sent.
  EXPECT_FALSE(std::filesystem::exists(s.data_dir() / "sms-outbox.jsonl"));
}

TEST(SignIn, RejectedTokensAnswer401With4001) {
  TestService s;
  std::string token = s.sign_in(kMobile);
  // Signed with a key other than the service's, so the signature cannot match.
  TokenSigner foreign(std::string(64, 'f'));
  // The payload is the middle segment, between the first and last dots.
  std::string payload = token.substr(token.find('.') + 1, token.rfind('.') - token.find('.') - 1);
  // Keeps the real payload but claims "alg":"none" with an empty signature; this must be refused
  // like the others.
  std::string unsigned_token = base64url_encode(R"({"alg":"none","typ":"JWT"})") + "." + payload + ".";

  struct Case {
    const char* label;
    httplib::Headers headers;
  } cases[] = {
      {"missing", {}},
      {"wrong scheme", {{"Authorization", "Bearer " + token}}},
      {"malformed", {{"Authorization", "JWT abc.def"}}},
      {"foreign", {{"Authorization", "JWT " + foreign.issue(1, s.now())}}},
      {"tampered", {{"Authorization", "JWT " + token.substr(0, token.size() - 2) + "xx"}}},
      {"alg none", {{"Authorization", "JWT " + unsigned_token}}},
  };
  for (const auto& c : cases) {
    // The token argument is empty, so only the case's headers are sent.
    auto a = s.call("GET", "jobs/", "", "", c.headers);
    EXPECT_EQ(a.status, 401) << c.label;
    EXPECT_EQ(a.code(), 4001) << c.label;
    EXPECT_FALSE(a.msg().empty()) << c.label;
  }
  EXPECT_EQ(s.call("GET", "jobs/", "", token).status, 200);
  // A token is refused once exactly kLifetimeSeconds have passed.
  s.advance(TokenSigner::kLifetimeSeconds);
  auto expired = s.call("GET", "jobs/", "", token);
  EXPECT_EQ(expired.status, 401);
  EXPECT_EQ(expired.msg(), "登录状态已过期，请重新登录");
}

// The token secret file must have no group or other permission bits. A second context opened on
// the same data directory must accept tokens issued before.
TEST(SignIn, SecretIsOwnerOnlyAndKeptAcrossRestarts) {
  TestService s;
  auto file = s.data_dir() / "token-secret";
  auto perms = std::filesystem::status(file).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  std::string token = s.sign_in(kMobile);
  ServiceConfig again;
  again.data_dir = s.data_dir();
  // The reopened context reads the same test clock, so expiry is judged at the same moment.
  auto reopened = open_app_context(again, [&] { return s.now(); });
  ASSERT_TRUE(reopened);
  EXPECT_TRUE((*reopened)->tokens.verify(token, s.now()).has_value());
}

}  // namespace
}  // namespace lumora::testing

namespace lumora::testing {
namespace {

// Spends n wrong guesses on the current codes of a number, asking for new codes as each locks.
void guess_wrong(TestService& s, const std::string& mobile, int n) {
  // A code locks after kCodeMaxFailures wrong tries, so a new code is requested at i = 0, k, 2k…
  // (k = kCodeMaxFailures), each after the resend interval.
  for (int i = 0; i < n; ++i) {
    if (i % kCodeMaxFailures == 0) {
      s.advance(kCodeResendSeconds);
      ASSERT_EQ(send_code(s, mobile).status, 200) << i;
    }
    ASSERT_EQ(login(s, wrong_code(s.outbox_code(mobile)), mobile).status, 400) << i;
  }
}

TEST(SignInBudget, NewCodesDoNotResetTheNumbersFailures) {
  TestService s;
  // Failures count against the number, not against each code, so new codes do not reset the hourly
  // budget.
  guess_wrong(s, kMobile, kNumberFailuresPerHour);
  // The hour's budget is spent: no new code is sent, and no code is accepted.
  s.advance(kCodeResendSeconds);
  auto refused = send_code(s);
  EXPECT_EQ(refused.status, 429);
  EXPECT_NE(refused.msg().find("分钟后再试"), std::string::npos) << refused.msg();
  // Other numbers are not affected.
  EXPECT_EQ(send_code(s, "13900000001").status, 200);

  // Once the hour has passed only the hourly budget resets; spending the rest up to the daily
  // limit brings a refusal that names hours.
  s.advance(3600);
  guess_wrong(s, kMobile, kNumberFailuresPerDay - kNumberFailuresPerHour);
  s.advance(3600);
  auto daily = send_code(s);
  EXPECT_EQ(daily.status, 429);
  EXPECT_NE(daily.msg().find("小时后再试"), std::string::npos) << daily.msg();

  // After a full day the number may sign in again.
  s.advance(86400);
  ASSERT_EQ(send_code(s).status, 200);
  EXPECT_EQ(login(s, s.outbox_code(kMobile)).status, 200);
}

TEST(SignInBudget, AllNumbersTogetherHaveALimitToo) {
  TestService s;
  int failures = 0;
  // Failures are spread over fresh numbers, at most kCodeMaxFailures each, so no single number's
  // budget is what stops the next send.
  for (int n = 0; failures < kAllFailuresPerHour; ++n) {
    const std::string mobile = "137" + std::to_string(10000000 + n);
    ASSERT_EQ(send_code(s, mobile).status, 200);
    for (int i = 0; i < kCodeMaxFailures && failures < kAllFailuresPerHour; ++i, ++failures)
      login(s, wrong_code(s.outbox_code(mobile)), mobile);
  }
  // A number with no failures of its own is refused, because all numbers together reached
  // kAllFailuresPerHour.
  ASSERT_EQ(send_code(s, "13600000000").status, 429);
  // One second past the hour, the shared budget allows codes again.
  s.advance(3601);
  ASSERT_EQ(send_code(s, "13600000000").status, 200);
  EXPECT_EQ(login(s, s.outbox_code("13600000000"), "13600000000").status, 200);
}

}  // namespace
}  // namespace lumora::testing
