// Several instances of the service on one PostgreSQL database and one shared data directory:
// whatever one instance wrote, the others see, and work one was killed in the middle of is
// finished by another. Runs when LUMORA_TEST_DATABASE_URL names a database.
#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <fstream>

#include "../ai/tests/fake_provider.hpp"
#include "pdf_objects.hpp"
#include "service_process.hpp"

namespace lumora::testing {
namespace {

class Instances : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!database_.postgres()) GTEST_SKIP() << "LUMORA_TEST_DATABASE_URL is not set";
    char pattern[] = "/tmp/lumora-instances-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    std::filesystem::create_directories(data());
    // A short lease, so that work held by a killed instance is taken up within seconds.
    std::ofstream(dir_ / "service.json") << Json{{"database_url", database_.url()}, {"work_lease_seconds", 2}}.dump();
  }
  void TearDown() override {
    for (auto pid : started_) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::filesystem::path data() const { return dir_ / "data"; }
  Running start() {
    auto running = start_service(data(), {"--config", (dir_ / "service.json").string()});
    started_.push_back(running.pid);
    return running;
  }
  void kill_now(const Running& r) {
    ::kill(r.pid, SIGKILL);
    ::waitpid(r.pid, nullptr, 0);
    std::erase(started_, r.pid);
  }
  std::string sign_in(int port, const std::string& mobile) {
    call(port, "POST", "send_phone_sms_code/", Json{{"mobile", mobile}}, "");
    std::ifstream outbox(data() / "sms-outbox.jsonl");
    std::string line, code;
    while (std::getline(outbox, line))
      if (auto j = Json::parse(line); j["mobile"] == mobile) code = j["code"];
    auto login = call(port, "POST", "phone_login/", Json{{"mobile", mobile}, {"sms_code", code}}, "");
    return login["data"]["token"]["access"].get<std::string>();
  }

  TestDatabase database_;
  std::filesystem::path dir_;
  std::vector<pid_t> started_;
};

Json titles(const Json& jobs) {
  Json out = Json::array();
  for (const auto& j : jobs) out.push_back(j["title"]);
  return out;
}

TEST_F(Instances, WhatOneWritesTheOtherReadsAndASignOutHoldsOnBoth) {
  auto a = start(), b = start();
  ASSERT_GT(a.port, 0);
  ASSERT_GT(b.port, 0);
  const auto token = sign_in(a.port, "13800000051");
  EXPECT_EQ(call(b.port, "GET", "jobs/", Json(), token)["data"], Json::array());  // signed in on a, known on b

  // b keeps its rendered list; a change made on a must still show there.
  auto job = call(a.port, "POST", "jobs/", Json{{"title", "数据分析师"}, {"jd_text", "负责经营分析"}}, token)["data"];
  EXPECT_EQ(titles(call(b.port, "GET", "jobs/", Json(), token)["data"]), Json::array({"数据分析师"}));
  call(a.port, "PATCH", "jobs/" + job["id"].dump() + "/", Json{{"title", "高级数据分析师"}}, token);
  EXPECT_EQ(titles(call(b.port, "GET", "jobs/", Json(), token)["data"]), Json::array({"高级数据分析师"}));

  // A file uploaded through a is served by b.
  const std::string pdf = pdf_from_objects({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> "
      "/Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      pdf_stream("", "BT /F1 12 Tf 72 760 Td (Li Na, data analyst, five years) Tj ET"),
  });
  httplib::Client to_a("127.0.0.1", a.port);
  auto uploaded = to_a.Post(
      "/api/app/resumes/", {{"Authorization", "JWT " + token}},
      httplib::MultipartFormDataItems{
          {"file", pdf, "cv.pdf", "application/pdf"}, {"name", "cv.pdf", "", ""}, {"file_type", "pdf", "", ""}});
  ASSERT_TRUE(uploaded);
  const auto url = Json::parse(uploaded->body)["data"]["file_url"].get<std::string>();
  httplib::Client to_b("127.0.0.1", b.port);
  auto fetched = to_b.Get(url);
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->status, 200);
  EXPECT_EQ(fetched->body, pdf);
  auto resumes = call(b.port, "GET", "resumes/", Json(), token)["data"];
  ASSERT_EQ(resumes.size(), 1u);
  EXPECT_NE(resumes[0]["parsed_text"].get<std::string>().find("Li Na"), std::string::npos);

  // Signing out on b ends the token on a as well.
  EXPECT_EQ(call(b.port, "POST", "logout/", Json::object(), token)["code"], 2000);
  EXPECT_EQ(call(a.port, "GET", "jobs/", Json(), token)["msg"], "登录状态已失效，请重新登录");
}

TEST_F(Instances, AReviewCutShortByAKilledInstanceIsFinishedByAnother) {
  auto offline = start();  // started before the provider is configured: reviews offline
  ASSERT_GT(offline.port, 0);
  ai::testing::FakeProvider provider;
  std::atomic<bool> release{false};
  provider.respond([&](const httplib::Request&, httplib::Response& res) {
    for (int i = 0; i < 300 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    res.status = 503;
  });
  std::ofstream(data() / "ai.json") << Json{{"base_url", provider.base_url()}, {"model", "test-model"}}.dump();
  auto stalled = start();
  ASSERT_GT(stalled.port, 0);

  const auto token = sign_in(stalled.port, "13800000052");
  auto job =
      call(stalled.port, "POST", "jobs/", Json{{"title", "产品经理"}, {"jd_text", "负责需求分析"}}, token)["data"];
  auto interview =
      call(stalled.port, "POST", "interviews/", Json{{"job", job["id"]}, {"interview_type", "text"}}, token)["data"];
  call(stalled.port, "POST", "interviews/" + interview["id"].dump() + "/finish/",
       Json{{"transcript", Json::array({Json{{"role", "assistant"}, {"content", "请做自我介绍"}},
                                        Json{{"role", "user"}, {"content", "我做过三年产品经理，负责会员体系。"}}})},
            {"duration_seconds", 120}},
       token);
  for (int i = 0; i < 100 && provider.calls() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_GT(provider.calls(), 0) << "the review never reached the provider";

  // Held and renewed while its instance lives: the other one leaves it alone past the lease.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  EXPECT_EQ(call(offline.port, "GET", "interviews/", Json(), token)["data"][0]["status"], "reviewing");

  kill_now(stalled);
  std::string state;
  for (int i = 0; i < 100 && state != "completed"; ++i) {
    auto list = call(offline.port, "GET", "interviews/", Json(), token)["data"];
    state = list.is_array() && !list.empty() ? list[0]["status"].get<std::string>() : "";
    if (state != "completed") std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(state, "completed");
  release = true;
}

}  // namespace
}  // namespace lumora::testing
