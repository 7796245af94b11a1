// p50 and p99 latency of each offline AI endpoint (real HTTP on loopback, real SQLite), and of
// synthesizing a 100-character interviewer reply. Targets: endpoints p99 < 50 ms, speech < 200 ms.
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ai/speech/speech_synthesizer.hpp"
#include "bench_result.hpp"
#include "bench_service.hpp"
#include "bench_session.hpp"
#include "http/api_error.hpp"

using lumora::Json;
using Clock = std::chrono::steady_clock;

namespace {

// Serves both as the number of timed calls per endpoint and as the number of jobs prepare()
// creates; the question-batch benchmark indexes jobs[i] for every round i, so the two counts have
// to stay equal.
constexpr int kRounds = 200;

struct Figures {
  double p50, p99;
};

// Times each call on the steady clock and sorts the samples. It takes percentile q at index
// floor(q × n), clamped to n − 1. With n = 200, p50 is sample 100 and p99 is sample 198. With 50
// rounds, 0.99 × 50 = 49.5 gives index 49, the maximum. The callback gets the round index, so a
// call can pick per-round inputs.
Figures measure(int rounds, const std::function<void(int)>& call) {
  std::vector<double> ms;
  for (int i = 0; i < rounds; ++i) {
    const auto t0 = Clock::now();
    call(i);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  // The clamp matters only when q × n reaches n. The lambda assumes at least one sample.
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
  return {at(0.50), at(0.99)};
}

struct Row {
  std::string name;
  Figures figures;
  double target_ms;
};
std::vector<Row> rows;  // every figure printed, for the summary lines

// "ok" means p99 is strictly below the target. Every report also goes into rows, so print_summary
// can pick the slowest row later.
void report(const char* name, Figures f, double target_ms) {
  std::printf("%-44s p50 %7.2f ms   p99 %7.2f ms   %s\n", name, f.p50, f.p99, f.p99 < target_ms ? "ok" : "OVER TARGET");
  rows.push_back({name, f, target_ms});
}

// The slowest row at each target: one line for the endpoints, one for speech.
void print_summary() {
  // Rows are grouped by exact equality with these two values. A row reported with any other target
  // never appears in the summary.
  for (const double target_ms : {50.0, 200.0}) {
    const Row* slowest = nullptr;
    for (const auto& row : rows) {
      if (row.target_ms == target_ms && (!slowest || row.figures.p99 > slowest->figures.p99)) slowest = &row;
    }
    // A target with no reported rows prints no summary line.
    if (!slowest) continue;
    // The 200 ms group holds only the synthesis row, so its label carries no endpoint name.
    const bool speech = target_ms == 200.0;
    char target[32];
    std::snprintf(target, sizeof target, "p99 < %.0f ms", target_ms);
    print_bench_result({speech ? "speech p99" : "slowest endpoint p99: " + slowest->name, slowest->figures.p99, "ms",
                        target, slowest->figures.p99 < target_ms, "", 0});
  }
}

// Binary mode keeps the PDF bytes unaltered. The whole file is read into memory.
std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A pasted job description in Chinese. It is the input to jobs/recognize-jd/ and the basis of
// every job the fixture creates.
constexpr const char* kJd =
    "高级Java开发工程师 25-40K·15薪\n北京星河科技有限公司\n岗位职责：\n1. 负责电商交易系统的设计与开发；\n"
    "2. 参与高并发场景下的性能优化，保障系统稳定性；\n3. 推动微服务架构演进。\n任职要求：\n"
    "1. 本科及以上学历，5年以上Java开发经验；\n2. 精通Spring Boot、MySQL、Redis，熟悉Kafka；\n3. "
    "有分布式系统设计经验者优先。";
constexpr const char* kAnswer =
    "当时我们的订单接口在大促时超时严重，我的任务是两周内把耗时降下来。首先我用Redis给热点数据加了缓存，"
    "然后把慢SQL拆分并补了索引，最后做了压测验证。结果接口平均耗时降低了40%，大促期间零故障。";

// What the measured calls work on: a job per round (question batches each take a fresh one), a
// stored PDF resume, an online profile and one generated question.
struct Fixture {
  std::vector<std::int64_t> jobs;
  std::string job_id;
  std::string resume_pdf;
  Json profile;
  std::string question_id;
};

// Runs once, before any timing. It recognizes the JD a single time and posts its fields kRounds
// times, so every created job has the same content. It uploads the PDF resume and creates an
// online resume from the profile. It generates one question on the first job for the per-question
// endpoints.
Fixture prepare(BenchSession& s) {
  Fixture fixture;
  // The description field is dropped and source set to "paste" before the recognized JSON is
  // reused as the body of each jobs/ POST.
  Json job = s.post("jobs/recognize-jd/", {{"jd_text", kJd}});
  job.erase("description");
  job["source"] = "paste";
  for (int i = 0; i < kRounds; ++i) fixture.jobs.push_back(s.post("jobs/", job)["id"].get<std::int64_t>());
  fixture.job_id = std::to_string(fixture.jobs.front());
  // The PDF is read twice. This first read is uploaded now. The copy kept in resume_pdf is what
  // the upload benchmark in main sends.
  s.upload("resume.pdf", read_file(std::filesystem::path(LUMORA_AI_FIXTURES) / "resume.pdf"));
  fixture.resume_pdf = read_file(std::filesystem::path(LUMORA_AI_FIXTURES) / "resume.pdf");
  fixture.profile = {
      {"name", "张伟"},
      {"mobile", "13800138000"},
      {"target_title", "Java开发工程师"},
      {"work", Json::array({{{"name", "美团"}, {"role", "后端开发工程师"}, {"content", kAnswer}}})},
      {"projects", Json::array({{{"name", "订单中心重构"}, {"content", "将单体订单服务拆分为微服务，QPS提升3倍。"}}})}};
  s.post("resumes/create-online/", {{"parsed_data", fixture.profile}});
  // questions/generate/ answers with an array. With count 1, the id of its first element is the
  // question that ai-answer and analyze-answer use.
  fixture.question_id = std::to_string(
      s.post("questions/generate/", {{"job", fixture.jobs.front()}, {"count", 1}})[0]["id"].get<std::int64_t>());
  return fixture;
}

// Each lambda here ignores the round index, so every round repeats an identical request against
// the first job or the stored resumes. All targets are 50 ms.
void measure_jobs_and_resumes(BenchSession& s, const Fixture& fixture) {
  const auto& jobs = fixture.jobs;
  const auto& job_id = fixture.job_id;
  const auto& profile = fixture.profile;
  report("POST jobs/recognize-jd/",
         measure(kRounds,
                 [&](int) {
                   s.post("jobs/recognize-jd/", {{"jd_text", kJd}});
                 }),
         50);
  report(
      "POST jobs/{id}/smart-answer/",
      measure(
          kRounds,
          [&](int) {
            s.post("jobs/" + job_id + "/smart-answer/", {{"question", "帮我准备自我介绍"}, {"history", Json::array()}});
          }),
      50);
  // A plain-text resume for smart-fill: a name and phone header, education and work lines, then
  // the sample answer as body text.
  const std::string plain =
      "张伟\n电话：13800138000\n教育背景\n2014.09 - 2018.06 北京邮电大学 计算机 本科\n工作经历\n"
      "2018.07 - 至今 美团 后端开发工程师\n" +
      std::string(kAnswer);
  report("POST resumes/smart-fill/",
         measure(kRounds,
                 [&](int) {
                   s.post("resumes/smart-fill/", {{"text", plain}});
                 }),
         50);
  report("POST resumes/analyze-text/",
         measure(kRounds,
                 [&](int) {
                   // analyze-text receives the online profile serialized to a JSON string, not
                   // free text.
                   s.post("resumes/analyze-text/", {{"text", profile.dump()}});
                 }),
         50);
  report("GET  analyses/latest-resume/", measure(kRounds, [&](int) { s.get("analyses/latest-resume/"); }), 50);
  report("POST resumes/optimize-profile/",
         measure(kRounds,
                 [&](int) {
                   s.post("resumes/optimize-profile/",
                          {{"profile", {{"sections", Json::array({{{"title", "详细内容"}, {"content", kAnswer}}})}}}});
                 }),
         50);
  report("POST analyses/generate-match/",
         measure(kRounds,
                 [&](int) {
                   s.post("analyses/generate-match/", {{"job", jobs.front()}});
                 }),
         50);
}

void measure_questions_and_interviews(BenchSession& s, const Fixture& fixture) {
  const auto& jobs = fixture.jobs;
  const auto& question_id = fixture.question_id;
  // Round i uses jobs[i], so each 8-question batch is generated for a job that has had no batch
  // from this loop before.
  report("POST questions/generate/ (8 questions)",
         measure(kRounds,
                 [&](int i) {
                   s.post("questions/generate/",
                          {{"job", jobs[static_cast<std::size_t>(i)]}, {"category", "predicted"}, {"count", 8}});
                 }),
         50);
  report("POST questions/{id}/ai-answer/",
         measure(kRounds, [&](int) { s.post("questions/" + question_id + "/ai-answer/", Json::object()); }), 50);
  report("POST questions/{id}/analyze-answer/",
         measure(kRounds,
                 [&](int) {
                   s.post("questions/" + question_id + "/analyze-answer/", {{"answer", kAnswer}});
                 }),
         50);
  // Captured by reference, so the current interview id survives from one round to the next.
  std::string interview;
  report(
      "POST interviews/{id}/reply/ (text, no speech)",
      measure(
          kRounds,
          [&](int i) {
            // Rounds 0, 8, 16 and so on start a new text interview and open it with an empty
            // answer. That gives eight timed replies per interview. These rounds also time the
            // creation and opening requests.
            if (i % 8 == 0) {
              interview = std::to_string(
                  s.post("interviews/", {{"job", jobs.front()}, {"interview_type", "text"}})["id"].get<std::int64_t>());
              s.post("interviews/" + interview + "/reply/", {{"answer", ""}});
            }
            // elapsed_seconds follows the global round, not the interview. Round 9 sends 540 s
            // although it is only the second reply of the second interview.
            s.post("interviews/" + interview + "/reply/",
                   {{"answer", kAnswer}, {"planned_minutes", 20}, {"elapsed_seconds", 60 * i}});
          }),
      50);
  // Each round creates its own interview and finishes it with a one-turn transcript. The creation
  // request falls inside the timing.
  report(
      "POST interviews/{id}/finish/ (review queued)",
      measure(
          kRounds,
          [&](int) {
            auto id = std::to_string(
                s.post("interviews/", {{"job", jobs.front()}, {"interview_type", "text"}})["id"].get<std::int64_t>());
            s.post(
                "interviews/" + id + "/finish/",
                {{"duration_seconds", 600}, {"transcript", Json::array({{{"role", "user"}, {"content", kAnswer}}})}});
          }),
      50);
}

// Speech for a reply of 100 characters, as the voice interview sends it.
void measure_speech() {
  const std::string reply =
      "好的，谢谢你的介绍。你在简历中提到订单中心重构，请具体讲讲你在其中的角色、遇到的最大挑战，以及最终的结果。"
      "另外，这个岗位要求熟悉Redis，请结合你的实际项目经历讲讲你是如何使用它解决线上性能问题的。";
  lumora::ai::SpeechSynthesizer speech(true);
  double audio_seconds = 0;
  // Fifty rounds rather than kRounds. audio_seconds keeps the duration of the last synthesized
  // clip for the heading.
  auto f = measure(50, [&](int) { audio_seconds = speech.synthesize(reply)->seconds; });
  // Counts characters by counting bytes that are not UTF-8 continuation bytes (10xxxxxx). Each
  // three-byte CJK character adds one, and each ASCII letter adds one.
  std::printf(
      "\nSpeech (espeak-ng cmn-latn-pinyin + MP3), %zu characters, %.1f s of audio:\n",
      static_cast<std::size_t>(std::count_if(reply.begin(), reply.end(), [](char c) { return (c & 0xC0) != 0x80; })),
      audio_seconds);
  report("synthesize", f, 200);
}

}  // namespace

// Order matters here. Sign-in comes before any request, and prepare() must run before measurement,
// since the measured calls refer to its jobs, question and resumes.
int main() {
  BenchService service("ai");

  BenchSession s(service.port());
  s.sign_in(service.outbox(), "13800138000");
  const Fixture fixture = prepare(s);
  std::printf("Offline AI endpoints, %d calls each, one client over loopback HTTP:\n", kRounds);
  measure_jobs_and_resumes(s, fixture);
  measure_questions_and_interviews(s, fixture);
  // Blocks until the service's background queue has drained, so work queued by the finish calls is
  // not running while the upload is timed.
  service.context().background->wait_idle();
  // Re-uploads the same PDF bytes fifty times against the 50 ms endpoint target.
  report("POST resumes/ (PDF upload with text)", measure(50, [&](int) { s.upload("resume.pdf", fixture.resume_pdf); }),
         50);
  measure_speech();
  print_summary();
  return 0;
}
