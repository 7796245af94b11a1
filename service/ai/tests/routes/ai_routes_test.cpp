// The AI endpoints through real HTTP on loopback against the in-process service and SQLite.
#include "../../../tests/raw_http.hpp"
#include "../../../tests/test_service.hpp"
#include "../fake_provider.hpp"
#include "../mpeg_frames.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base64_standard.hpp"

namespace lumora {
namespace {

using testing::Answer;
using testing::TestService;

// A posting with a title, two numbered duties and requirements naming Redis. The recognition test
// checks exactly these three things.
const char* const kJd =
    "Java开发工程师 20-30K\n岗位职责：\n1. 负责订单系统的设计与开发；\n2. 参与高并发场景下的性能优化。\n"
    "任职要求：\n1. 3年以上Java开发经验；\n2. 熟悉Spring Boot、MySQL、Redis。";

// A situation-task-action-result answer with a concrete figure. The tests use it wherever a scored
// or analysed answer must come out above zero.
const std::string kGoodAnswer =
    "当时我们的订单接口在大促时超时严重，我的任务是两周内把耗时降下来。首先我用Redis给热点数据加了缓存，"
    "然后把慢SQL拆分并补了索引，最后做了压测验证。结果接口平均耗时降低了40%，大促期间零故障。";

// Sums nothing; it returns the first item's total for the source, or 0 when no item has that
// source. So a GT 0 check fails when nothing was charged, and an EQ 0 check holds when no row
// exists.
std::int64_t source_total(const Json& usage, const std::string& source) {
  for (const auto& item : usage["items"])
    if (item["source"] == source) return item["total"].get<std::int64_t>();
  return 0;
}

// Each instance starts a fresh service and signs one user in. It then recognises kJd and creates a
// job from the result, after dropping description and setting source to paste. The job id is read
// even if creation failed, so a failed creation shows up as the EXPECT above plus an exception.
struct Signed {
  TestService service;
  std::string token;
  std::int64_t job = 0;
  Signed() {
    token = service.sign_in("13800138000");
    auto recognized = service.call("POST", "jobs/recognize-jd/", Json{{"jd_text", kJd}}, token);
    Json job_body = recognized.data();
    job_body.erase("description");
    job_body["source"] = "paste";
    auto created = service.call("POST", "jobs/", job_body, token);
    EXPECT_EQ(created.status, 200) << created.body.dump();
    job = created.data()["id"].get<std::int64_t>();
  }
  // Both helpers send the signed-in token, so every call acts as the same user.
  Answer post(const std::string& path, const Json& body) { return service.call("POST", path, body, token); }
  Answer get(const std::string& path) { return service.call("GET", path, "", token); }
};

// Reads back the job the fixture created from the recognised fields. A JD of only spaces is
// refused with 400 before any provider call. Recognition is charged under jd_organize.
TEST(AiRoutes, JdRecognitionFillsTheJobAndIsCounted) {
  Signed s;
  auto job = s.get("jobs/").data()[0];
  EXPECT_EQ(job["title"], "Java开发工程师");
  EXPECT_EQ(job["responsibilities"].size(), 2u);
  EXPECT_NE(std::find(job["skills"].begin(), job["skills"].end(), Json("Redis")), job["skills"].end());

  auto blank = s.post("jobs/recognize-jd/", Json{{"jd_text", "   "}});
  EXPECT_EQ(blank.status, 400);
  EXPECT_EQ(blank.msg(), "请先粘贴岗位 JD");
  EXPECT_GT(source_total(s.get("analyses/token-usage/").data(), "jd_organize"), 0);
}

// 320 requirement lines are more than a job keeps. The recognised list must land between 150 and
// 200 items, and saving it back as a job must succeed.
TEST(AiRoutes, ARecognisedLongJdIsStoredAsItStands) {
  Signed s;
  // A long posting of one-line requirements, as copied from a careers page: more items than a job keeps.
  std::string jd = "高级Java开发工程师\n任职要求：\n";
  for (int i = 1; i <= 320; ++i) jd += std::to_string(i) + ". 熟悉分布式系统第" + std::to_string(i) + "项能力；\n";
  auto recognized = s.post("jobs/recognize-jd/", Json{{"jd_text", jd}});
  ASSERT_EQ(recognized.status, 200) << recognized.msg();
  Json body = recognized.data();
  EXPECT_LE(body["requirements"].size(), 200u);
  EXPECT_GE(body["requirements"].size(), 150u);  // the long list was read, then cut, not dropped
  body.erase("description");
  body["source"] = "paste";
  auto saved = s.post("jobs/", body);
  EXPECT_EQ(saved.status, 200) << saved.msg();
}

// The opening turn sends an empty answer and gets one assistant entry plus MPEG audio, which must
// decode from base64 and walk as frames. Each answer then adds a user entry and an assistant
// entry: i = 0 gives 3 entries with the answer at index 1, and i = 2 gives 7 with it at index 5.
TEST(AiRoutes, VoiceInterviewTurnsSpeechAndBackgroundReview) {
  Signed s;
  auto interview = s.post("interviews/", Json{{"job", s.job}, {"interview_type", "voice"}});
  ASSERT_EQ(interview.status, 200) << interview.body.dump();
  const auto id = std::to_string(interview.data()["id"].get<std::int64_t>());
  const Json turn = {{"answer", ""}, {"planned_minutes", 20}, {"elapsed_seconds", 0}, {"answer_detail", "标准"}};

  auto opening = s.post("interviews/" + id + "/reply/", turn);
  ASSERT_EQ(opening.status, 200) << opening.body.dump();
  ASSERT_EQ(opening.data()["transcript"].size(), 1u);
  EXPECT_EQ(opening.data()["transcript"][0]["role"], "assistant");
  EXPECT_EQ(opening.data()["audio_mime"], "audio/mpeg");
  auto audio = base64_decode(opening.data()["audio_base64"].get<std::string>());
  ASSERT_TRUE(audio);
  EXPECT_TRUE(ai::testing::walk_mpeg_frames(*audio));

  for (int i = 0; i < 3; ++i) {
    Json answer = turn;
    answer["answer"] = kGoodAnswer;
    answer["elapsed_seconds"] = 60 * (i + 1);
    auto r = s.post("interviews/" + id + "/reply/", answer);
    ASSERT_EQ(r.status, 200) << r.body.dump();
    EXPECT_EQ(r.data()["transcript"].size(), 3u + 2u * i);
    EXPECT_EQ(r.data()["transcript"][1 + 2 * i]["content"], kGoodAnswer);
  }

  // The page sends its own copy of the transcript, roles and texts only.
  const Json stored = s.get("interviews/").data()[0]["transcript"];
  // The copy drops every field but role and content. Yet the review still reads elapsed_seconds 60
  // on entry 1, so the stored counters are not replaced by the page's copy.
  Json copy = Json::array();
  for (const auto& entry : stored) copy.push_back(Json{{"role", entry["role"]}, {"content", entry["content"]}});
  auto finished = s.post("interviews/" + id + "/finish/", Json{{"transcript", copy}, {"duration_seconds", 240}});
  ASSERT_EQ(finished.status, 200);
  // Finishing returns before the review is written. Waiting for the background queue makes the
  // record's status, score and review final before they are read.
  s.service.ctx().background->wait_idle();
  auto record = s.get("interviews/").data()[0];
  EXPECT_EQ(record["status"], "completed");
  EXPECT_GT(record["score"].get<double>(), 0);
  EXPECT_EQ(record["review"]["dimensions"].size(), 5u);
  for (const char* key : {"summary", "highlights", "improvements"}) EXPECT_TRUE(record["review"].contains(key));
  // A spoken run is also measured for its delivery, from the counter stored with each answer.
  EXPECT_EQ(record["transcript"][1]["elapsed_seconds"], 60);
  // Three answers measured, a positive speaking rate and at least two tips.
  const auto& delivery = record["review"]["delivery"];
  ASSERT_TRUE(delivery.is_object()) << record["review"].dump();
  EXPECT_EQ(delivery["answers"].size(), 3u);
  EXPECT_GT(delivery["chars_per_minute"].get<int>(), 0);
  EXPECT_GE(delivery["tips"].size(), 2u);

  // A finished interview refuses further turns with 409. Both the chat turns and the background
  // review were charged.
  auto late = s.post("interviews/" + id + "/reply/", turn);
  EXPECT_EQ(late.status, 409);
  const auto usage = s.get("analyses/token-usage/").data();
  EXPECT_GT(source_total(usage, "interview_chat"), 0);
  EXPECT_GT(source_total(usage, "interview_review"), 0);
}

// A text interview's opening has an empty audio string. A 44-byte buffer with a WAV header is
// refused with 503 while no speech provider is configured. Data that is not audio gets 400.
TEST(AiRoutes, TextInterviewHasNoSpeechAndTranscriptionNeedsAProvider) {
  Signed s;
  auto interview = s.post("interviews/", Json{{"job", s.job}, {"interview_type", "text"}});
  const auto id = std::to_string(interview.data()["id"].get<std::int64_t>());
  auto opening = s.post("interviews/" + id + "/reply/", Json{{"answer", ""}});
  EXPECT_EQ(opening.data()["audio_base64"], "");

  const std::string wav = std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(28, '\0');
  auto heard = s.post("interviews/" + id + "/transcribe/", Json{{"audio_base64", base64_encode(wav)}});
  EXPECT_EQ(heard.status, 503);
  // The health answer says so beforehand, so the client can start in text.
  EXPECT_EQ(s.get("health/").data()["transcription"], false);
  EXPECT_NE(heard.msg().find("语音识别服务未配置"), std::string::npos);
  auto garbage = s.post("interviews/" + id + "/transcribe/", Json{{"audio_base64", "bm90IGF1ZGlv"}});
  EXPECT_EQ(garbage.status, 400);

  // A text run has no speaking to measure.
  s.post("interviews/" + id + "/reply/", Json{{"answer", kGoodAnswer}, {"elapsed_seconds", 90}});
  // Finishing without a transcript copy still completes the review, and it has no delivery block.
  s.post("interviews/" + id + "/finish/", Json{{"duration_seconds", 90}});
  s.service.ctx().background->wait_idle();
  auto record = s.get("interviews/").data()[0];
  EXPECT_EQ(record["status"], "completed");
  EXPECT_FALSE(record["review"].contains("delivery"));
}

// Writes ai.json into the service's data directory to point it at the fake, with speech off. The
// temporary stream closes at the end of that statement, so the file is complete before sign-in.
TEST(AiRoutes, ConfiguredProviderTranscribesAndAFailingOneStillGetsAReview) {
  ai::testing::FakeProvider provider;
  TestService service;
  std::filesystem::create_directories(service.data_dir());
  std::ofstream(service.data_dir() / "ai.json")
      << Json{{"base_url", provider.base_url()}, {"api_key", "k-123456"}, {"model", "m"}, {"speech", false}}.dump();
  const auto token = service.sign_in("13900139000");
  provider.respond_with_content(R"({"title":"测试岗位","skills":["Go"]})");
  auto job =
      service.call("POST", "jobs/", Json{{"title", "测试岗位"}, {"jd_text", "负责Go开发"}, {"source", "paste"}}, token);
  auto interview =
      service.call("POST", "interviews/", Json{{"job", job.data()["id"]}, {"interview_type", "voice"}}, token);
  const auto id = std::to_string(interview.data()["id"].get<std::int64_t>());

  // The fake's JSON reply with a text field is what the transcribe route returns as the heard
  // text.
  provider.respond([](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"text":"我负责Go服务开发。"})", "application/json");
  });
  const std::string wav = std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(28, '\0');
  auto heard =
      service.call("POST", "interviews/" + id + "/transcribe/", Json{{"audio_base64", base64_encode(wav)}}, token);
  ASSERT_EQ(heard.status, 200) << heard.body.dump();
  EXPECT_EQ(heard.data()["text"], "我负责Go服务开发。");

  // With the provider failing, the reply route returns 503 carrying the provider's status line.
  // The user's answer is still stored, as the only transcript entry, because no opening turn was
  // taken.
  provider.respond([](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content(R"({"error":{"message":"upstream exploded"}})", "application/json");
  });
  auto turn = service.call("POST", "interviews/" + id + "/reply/", Json{{"answer", "我负责Go服务开发。"}}, token);
  EXPECT_EQ(turn.status, 503);
  EXPECT_NE(turn.msg().find("AI 服务返回错误（HTTP 500）"), std::string::npos);
  // The answer is kept, as the client keeps it.
  EXPECT_EQ(service.call("GET", "interviews/", "", token).data()[0]["transcript"].size(), 1u);

  // Finishing still completes the interview, with a review summary saying the AI service is
  // unavailable instead of a provider review.
  service.call("POST", "interviews/" + id + "/finish/", Json{{"duration_seconds", 30}}, token);
  service.ctx().background->wait_idle();
  auto record = service.call("GET", "interviews/", "", token).data()[0];
  EXPECT_EQ(record["status"], "completed");
  EXPECT_NE(record["review"]["summary"].get<std::string>().find("AI 服务暂不可用"), std::string::npos);
}

// Server-sent events as the interface reads them: the text of each `delta`, and `done`'s envelope.
struct Events {
  // The delta texts joined in order.
  std::string text;
  // The data of the last done event, or null when none arrived.
  Json done;
  int deltas = 0;
};

// Splits the body on '\n' and remembers the most recent "event:" name. Each "data:" line is parsed
// as JSON and credited to that name: a delta's text is appended and counted, and a done replaces
// the envelope. Data lines under any other name, or before any name, are parsed and ignored. A
// malformed data line throws.
Events read_events(const std::string& body) {
  Events events;
  std::string name;
  for (std::size_t start = 0; start < body.size();) {
    auto end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    const std::string line = body.substr(start, end - start);
    start = end + 1;
    if (line.starts_with("event: ")) name = line.substr(7);
    if (!line.starts_with("data: ")) continue;
    const Json data = Json::parse(line.substr(6));
    if (name == "delta") {
      events.text += data["text"].get<std::string>();
      ++events.deltas;
    } else if (name == "done") {
      events.done = data;
    }
  }
  return events;
}

struct Streamed {
  int status = 0;
  std::string content_type;
  Events events;
};

// Sends the token and Accept: text/event-stream. A failed connection returns status 0. Events are
// read only from a 200, so a refused request such as a 404 yields an empty Events.
Streamed post_streamed(const TestService& service, const std::string& token, const std::string& path,
                       const Json& body) {
  auto c = service.client();
  const httplib::Headers headers = {{"Authorization", "JWT " + token}, {"Accept", "text/event-stream"}};
  auto r = c.Post("/api/app/" + path, headers, body.dump(), "application/json");
  if (!r) return {};
  return {r->status, r->get_header_value("Content-Type"), r->status == 200 ? read_events(r->body) : Events{}};
}

TEST(AiRoutes, AConfiguredProviderStreamsFreeTextAnswersAndStoresOnlyWholeOnes) {
  ai::testing::FakeProvider provider;
  TestService service;
  std::filesystem::create_directories(service.data_dir());
  std::ofstream(service.data_dir() / "ai.json")
      << Json{{"base_url", provider.base_url()}, {"api_key", "k-123456"}, {"model", "m"}, {"speech", false}}.dump();
  const auto token = service.sign_in("13700137000");
  auto job =
      service.call("POST", "jobs/", Json{{"title", "Go后端"}, {"jd_text", "负责Go开发"}, {"source", "paste"}}, token);
  const auto chat = "jobs/" + std::to_string(job.data()["id"].get<std::int64_t>()) + "/smart-answer/";
  const Json question = {{"question", "怎么准备"}, {"history", Json::array()}};
  // Reads the smart_answer total afresh on each call, so each step below checks the running sum.
  const auto charged = [&] {
    return source_total(service.call("GET", "analyses/token-usage/", "", token).data(), "smart_answer");
  };

  // Three pieces give three deltas. The JSON wrapper is stripped from the shown text, and the
  // provider's 50 tokens are charged.
  provider.stream_content({"{\"answer\":\"先讲", "背景，", "再讲结果\"}"}, {.total_tokens = 50});
  auto streamed = post_streamed(service, token, chat, question);
  ASSERT_EQ(streamed.status, 200);
  EXPECT_EQ(streamed.content_type, "text/event-stream");
  EXPECT_EQ(streamed.events.deltas, 3);
  EXPECT_EQ(streamed.events.text, "先讲背景，再讲结果");
  EXPECT_EQ(streamed.events.done["code"], 2000);
  EXPECT_EQ(streamed.events.done["data"]["answer"], "先讲背景，再讲结果");
  EXPECT_EQ(charged(), 50);

  // Without the header the answer comes whole, as it always has.
  provider.respond_with_content("纯文本的回答", 40);
  // The same route without the event-stream header returns JSON, adding 40 for a total of 90.
  auto whole = service.call("POST", chat, question, token);
  EXPECT_EQ(whole.data()["answer"], "纯文本的回答");
  EXPECT_EQ(charged(), 90);

  // A stream cut short ends in a failure envelope and charges nothing.
  provider.stream_content({"{\"answer\":\"一", "二", "三\"}"}, {.drop_after = 2, .total_tokens = 50});
  auto dropped = post_streamed(service, token, chat, question);
  EXPECT_EQ(dropped.events.text, "一二");
  EXPECT_EQ(dropped.events.done["msg"], "AI 服务的回答中途断开，请重试");
  EXPECT_EQ(charged(), 90);

  // A request that fails its checks answers as JSON at once.
  EXPECT_EQ(post_streamed(service, token, "jobs/999999/smart-answer/", question).status, 404);

  auto interview =
      service.call("POST", "interviews/", Json{{"job", job.data()["id"]}, {"interview_type", "text"}}, token);
  const auto reply = "interviews/" + std::to_string(interview.data()["id"].get<std::int64_t>()) + "/reply/";
  // A streamed interviewer opening is stored whole as the first transcript entry.
  provider.stream_content({"你好，请先", "做个自我介绍。"}, {.total_tokens = 30});
  auto opening = post_streamed(service, token, reply, Json{{"answer", ""}});
  EXPECT_EQ(opening.events.text, "你好，请先做个自我介绍。");
  ASSERT_EQ(opening.events.done["data"]["transcript"].size(), 1u);
  EXPECT_EQ(opening.events.done["data"]["transcript"][0]["content"], "你好，请先做个自我介绍。");

  // The cut turn leaves two entries, the opening and the user's answer, and interview_chat stays
  // at the opening's 30.
  provider.stream_content({"好的，", "那么"}, {.drop_after = 1});
  auto cut = post_streamed(service, token, reply, Json{{"answer", "我做了三年Go开发。"}});
  EXPECT_EQ(cut.events.done["msg"], "AI 服务的回答中途断开，请重试");
  // The answer stays; no half of the interviewer's turn does.
  const auto stored = service.call("GET", "interviews/", "", token).data()[0]["transcript"];
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1]["role"], "user");
  EXPECT_EQ(source_total(service.call("GET", "analyses/token-usage/", "", token).data(), "interview_chat"), 30);

  auto saved = service.call("POST", "questions/", Json{{"content", "讲一次性能优化"}}, token);
  const auto model_answer = "questions/" + std::to_string(saved.data()["id"].get<std::int64_t>()) + "/ai-answer/";
  // The streamed text keeps the newline before the closing fence, while the stored answer is
  // trimmed.
  provider.stream_content({"```\n先定位", "瓶颈\n```"});
  auto practice = post_streamed(service, token, model_answer, Json::object());
  EXPECT_EQ(practice.events.text, "先定位瓶颈\n");
  EXPECT_EQ(practice.events.done["data"]["answer"], "先定位瓶颈");
}

// Twenty pieces at 150 ms take about 3 s. The raw client reads for 700 ms and closes. After a
// further 3.5 s a stream read to the end would have finished, so a count of zero shows the
// provider request was dropped. Nothing was charged, and a later call still gets its answer.
TEST(AiRoutes, AReaderWhoLeavesAStreamEndsTheProviderRequestAndIsChargedNothing) {
  ai::testing::FakeProvider provider;
  TestService service;
  std::filesystem::create_directories(service.data_dir());
  std::ofstream(service.data_dir() / "ai.json")
      << Json{{"base_url", provider.base_url()}, {"api_key", "k-123456"}, {"model", "m"}, {"speech", false}}.dump();
  const auto token = service.sign_in("13700137001");
  auto job =
      service.call("POST", "jobs/", Json{{"title", "Go后端"}, {"jd_text", "负责Go开发"}, {"source", "paste"}}, token);
  const auto chat = "/api/app/jobs/" + std::to_string(job.data()["id"].get<std::int64_t>()) + "/smart-answer/";
  std::vector<std::string> pieces(20, "很长的回答，");
  pieces.front() = "{\"answer\":\"" + pieces.front();
  pieces.back() += "\"}";
  provider.stream_content(pieces, {.gap = std::chrono::milliseconds(150), .total_tokens = 50});

  const std::string body = Json{{"question", "怎么准备"}, {"history", Json::array()}}.dump();
  // The request is built by hand so the connection can be closed mid-stream. Content-Length is the
  // body's byte count, which includes its UTF-8 bytes.
  const std::string request = "POST " + chat + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(service.port()) +
                              "\r\nAuthorization: JWT " + token +
                              "\r\nContent-Type: application/json\r\nAccept: text/event-stream\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body;
  // Reads the first pieces, then closes the connection, as a page that is left does.
  const auto seen = testing::raw_exchange(service.port(), request, std::chrono::milliseconds(700));
  EXPECT_NE(seen.text.find("event: delta"), std::string::npos) << seen.text;
  EXPECT_EQ(seen.text.find("event: done"), std::string::npos);

  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  EXPECT_EQ(provider.streams_finished(), 0);
  EXPECT_EQ(source_total(service.call("GET", "analyses/token-usage/", "", token).data(), "smart_answer"), 0);
  // Its AI slot was given back: the next question is answered.
  provider.respond_with_content("下一问的回答", 40);
  EXPECT_EQ(service.call("POST", chat, Json{{"question", "下一问"}, {"history", Json::array()}}, token).status, 200);
}

// Without ai.json the offline engine answers. Its whole text comes as a single delta equal to the
// done answer.
TEST(AiRoutes, TheOfflineEngineStreamsItsTextAsOnePiece) {
  Signed s;
  auto streamed = post_streamed(s.service, s.token, "jobs/" + std::to_string(s.job) + "/smart-answer/",
                                Json{{"question", "帮我准备自我介绍"}, {"history", Json::array()}});
  ASSERT_EQ(streamed.status, 200);
  EXPECT_EQ(streamed.events.deltas, 1);
  EXPECT_FALSE(streamed.events.text.empty());
  EXPECT_EQ(streamed.events.done["data"]["answer"], streamed.events.text);
}

// Each step below is also charged, and the closing loop checks a positive total for each of the
// six sources.
TEST(AiRoutes, QuestionsMatchAndResumeEndpointsStoreWhatTheClientReloads) {
  Signed s;
  auto generated = s.post("questions/generate/", Json{{"job", s.job}, {"category", "professional"}, {"count", 5}});
  ASSERT_EQ(generated.status, 200) << generated.body.dump();
  EXPECT_EQ(generated.data().size(), 5u);
  auto questions = s.get("questions/").data();
  ASSERT_EQ(questions.size(), 5u);
  EXPECT_EQ(questions[0]["category"], "professional");
  const auto qid = std::to_string(questions[0]["id"].get<std::int64_t>());
  EXPECT_FALSE(s.post("questions/" + qid + "/ai-answer/", Json::object()).data()["answer"].get<std::string>().empty());
  auto analysis = s.post("questions/" + qid + "/analyze-answer/", Json{{"answer", kGoodAnswer}});
  EXPECT_GT(analysis.data()["score"].get<int>(), 0);
  // Generating without a job and matching before any resume are refused with their own messages.
  EXPECT_EQ(s.post("questions/generate/", Json{{"category", "frequent"}}).msg(), "请先选择目标岗位");

  EXPECT_EQ(s.post("analyses/generate-match/", Json{{"job", s.job}}).msg(), "请先上传或在线创建简历");
  const Json profile = {
      {"name", "张伟"},
      {"work", Json::array({{{"name", "美团"}, {"content", "负责Java订单系统，使用Redis和MySQL。"}}})}};
  // Once the online profile exists, the match is stored with the job's id, its title and six
  // dimensions.
  s.post("resumes/create-online/", Json{{"parsed_data", profile}});
  auto match = s.post("analyses/generate-match/", Json{{"job", s.job}});
  ASSERT_EQ(match.status, 200) << match.body.dump();
  auto stored = s.get("analyses/").data()[0];
  EXPECT_EQ(stored["analysis_type"], "match");
  EXPECT_EQ(stored["job"], s.job);
  EXPECT_EQ(stored["job_title"], "Java开发工程师");
  EXPECT_EQ(stored["result"]["dimensions"].size(), 6u);

  // The text report must be the one latest-resume returns.
  auto report = s.post("resumes/analyze-text/", Json{{"text", profile.dump()}});
  ASSERT_EQ(report.status, 200);
  EXPECT_EQ(s.get("analyses/latest-resume/").data()["summary"], report.data()["summary"]);

  auto filled =
      s.post("resumes/smart-fill/",
             Json{{"text", "张伟\n电话：13800138000\n工作经历\n2019.07 - 至今 美团 后端开发工程师\n负责订单系统"}});
  EXPECT_EQ(filled.data()["mobile"], "13800138000");
  auto rewritten = s.post(
      "resumes/optimize-profile/",
      Json{{"profile", {{"sections", Json::array({{{"title", "详细内容"}, {"content", "我负责订单系统。"}}})}}}});
  EXPECT_EQ(rewritten.data()["sections"][0]["title"], "详细内容");
  auto answer = s.post("jobs/" + std::to_string(s.job) + "/smart-answer/",
                       Json{{"question", "帮我准备自我介绍"}, {"history", Json::array()}});
  // The smart answer draws on the stored profile, so the profile's name must appear in it.
  EXPECT_NE(answer.data()["answer"].get<std::string>().find("张伟"), std::string::npos);

  const auto usage = s.get("analyses/token-usage/").data();
  for (const char* source :
       {"question_generate", "job_match", "resume_analysis", "resume_optimize", "smart_answer", "smart_fill"})
    EXPECT_GT(source_total(usage, source), 0) << source;
}

// A PDF's text is extracted at upload, but the status stays uploaded until a smart fill.
TEST(AiRoutes, UploadedPdfAndPictureGetTheirText) {
  Signed s;
  std::ifstream in(std::filesystem::path(LUMORA_AI_FIXTURES) / "resume.pdf", std::ios::binary);
  std::stringstream pdf;
  pdf << in.rdbuf();
  auto uploaded = s.service.upload(s.token, "resume.pdf", pdf.str());
  ASSERT_EQ(uploaded.status, 200) << uploaded.body.dump();
  // Text on hand is not yet a filled profile: "completed" waits for the smart fill.
  EXPECT_EQ(uploaded.body["data"]["status"], "uploaded");
  EXPECT_NE(uploaded.body["data"]["parsed_text"].get<std::string>().find("北京邮电大学"), std::string::npos);

  const auto font = std::filesystem::path("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
  // A test dependency (scripts/lib.sh installs it): a missing font must fail the run, not pass it quietly.
  ASSERT_TRUE(std::filesystem::exists(font)) << "fonts-wqy-zenhei is missing: apt-get install fonts-wqy-zenhei";
  // Renders a one-line picture with ImageMagick's convert and the installed font. The upload
  // returns placeholder text at once, and the background OCR later stores text that includes the
  // phone number written in the picture.
  const auto png = s.service.data_dir().parent_path() / "resume.png";
  const std::string command = "convert -background white -fill black -font " + font.string() +
                              " -pointsize 36 label:'姓名：李娜 电话：13900001111 求职意向：产品经理' " + png.string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream pin(png, std::ios::binary);
  std::stringstream picture;
  picture << pin.rdbuf();
  auto image = s.service.upload(s.token, "resume.png", picture.str());
  ASSERT_EQ(image.status, 200) << image.body.dump();
  EXPECT_EQ(image.body["data"]["status"], "uploaded");
  EXPECT_NE(image.body["data"]["parsed_text"].get<std::string>().find("等待OCR"), std::string::npos);
  s.service.ctx().background->wait_idle();
  auto stored = s.get("resumes/").data()[0];
  EXPECT_EQ(stored["status"], "uploaded");
  EXPECT_NE(stored["parsed_text"].get<std::string>().find("13900001111"), std::string::npos);
}

}  // namespace
}  // namespace lumora
