#include "download_remote_file.hpp"

#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "loopback_file_server.hpp"

namespace lumora::commands {
namespace {

using testing::LoopbackFileServer;

struct DownloadCase {
  const char* label;
  std::string url;
  std::optional<std::string> body;  // success with exactly this body
  std::string error;                // else the failure text, exactly or as a prefix
  bool prefix = false;
};

void expect_outcome(const CommandOutcome& outcome, const DownloadCase& c) {
  if (c.body) {
    ASSERT_TRUE(outcome.has_value()) << outcome.error();
    EXPECT_EQ(std::string(outcome->begin(), outcome->end()), *c.body);
    return;
  }
  ASSERT_FALSE(outcome.has_value()) << "got " << outcome->size() << " bytes";
  if (c.prefix) {
    EXPECT_TRUE(outcome.error().starts_with(c.error)) << outcome.error();
    EXPECT_GT(outcome.error().size(), c.error.size()) << "the underlying error is missing";
    EXPECT_EQ(outcome.error().find('\n'), std::string::npos) << "more than one line";
  } else {
    EXPECT_EQ(outcome.error(), c.error);
  }
}

TEST(DownloadRemoteFile, AnswersWithTheBodyOrOneText) {
  LoopbackFileServer server;
  const std::string connect = "无法连接简历文件服务：";
  const DownloadCase cases[] = {
      {"200", server.url("/resume.pdf"), "%PDF-1.4 tiny", ""},
      {"302 to a 200", server.url("/moved"), "%PDF-1.4 tiny", ""},
      {"empty 200", server.url("/empty"), "", ""},
      {"404", server.url("/missing"), std::nullopt, "简历文件服务返回 404 Not Found"},
      {"status without a phrase", server.url("/odd-status"), std::nullopt,
       "简历文件服务返回 599 <unknown status code>"},
      {"capital scheme", "HTTP://127.0.0.1/resume.pdf", std::nullopt, "文件地址不是有效的 HTTP 地址"},
      {"ftp", "ftp://127.0.0.1/resume.pdf", std::nullopt, "文件地址不是有效的 HTTP 地址"},
      {"leading space", std::string(1, ' ').append(server.url("/resume.pdf")), std::nullopt, "文件地址不是有效的 HTTP 地址"},
      {"empty address", "", std::nullopt, "文件地址不是有效的 HTTP 地址"},
      {"scheme alone", "http://", std::nullopt, connect, true},
      {"https scheme alone", "https://", std::nullopt, connect, true},
      {"nothing listening", "http://127.0.0.1:1/resume.pdf", std::nullopt, connect, true},
      {"redirect loop", server.url("/loop"), std::nullopt, connect, true},
      {"redirect off http", server.url("/to-file"), std::nullopt, connect, true},
      {"NUL inside", server.url("/resume.pdf") + std::string(1, '\0') + "x", std::nullopt, connect, true},
      {"body cut short", server.url("/cut-short"), std::nullopt, "读取简历文件失败：", true},
      {"exactly the limit", server.url("/exact-limit"), std::string(LoopbackFileServer::kLimit, 'a'), ""},
      {"one byte over", server.url("/over-limit"), std::nullopt, "简历文件超过 20MB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    expect_outcome(download_remote_file(c.url), c);
  }
}

TEST(DownloadRemoteFile, StopsReadingSoonAfterTheLimit) {
  LoopbackFileServer server;
  const auto outcome = download_remote_file(server.url("/huge"));
  ASSERT_FALSE(outcome.has_value());
  EXPECT_EQ(outcome.error(), "简历文件超过 20MB");
  // Socket buffers let the server run a little ahead, never through the whole body.
  EXPECT_LT(server.huge_bytes_sent(), LoopbackFileServer::kHugeSize / 2);
}

TEST(DownloadRemoteFile, SendsOnlyAcceptOverHttp11) {
  LoopbackFileServer server;
  const auto outcome = download_remote_file(server.url("/headers"));
  ASSERT_TRUE(outcome.has_value()) << outcome.error();
  const std::string seen(outcome->begin(), outcome->end());
  const std::string host = server.url("").substr(std::string("http://").size());
  EXPECT_EQ(seen, "HTTP/1.1\nAccept: */*\nHost: " + host + "\n");
}

TEST(DownloadRemoteFile, GivesUpOnASilentServerAsAConnectionFailure) {
  LoopbackFileServer server;
  const auto outcome = download_remote_file(server.url("/stall"), {},
                                            {.stall_timeout = std::chrono::milliseconds(500)});
  ASSERT_FALSE(outcome.has_value());
  EXPECT_EQ(outcome.error(), "无法连接简历文件服务：500 毫秒内没有收到任何数据");
}

TEST(DownloadRemoteFile, GivesUpOnATrickleAtTheOverallDeadline) {
  LoopbackFileServer server;
  const auto outcome = download_remote_file(server.url("/trickle"), {},
                                            {.stall_timeout = std::chrono::milliseconds(500),
                                             .overall_timeout = std::chrono::milliseconds(700)});
  ASSERT_FALSE(outcome.has_value());
  EXPECT_EQ(outcome.error(), "读取简历文件失败：700 毫秒内没有下载完成");
}

}  // namespace
}  // namespace lumora::commands
