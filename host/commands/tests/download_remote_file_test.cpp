/*
 * Calls download_remote_file against LoopbackFileServer routes and compares each outcome to an
 * exact body or to an exact or prefixed failure text. The tables cover status codes, malformed
 * addresses, redirects, truncated bodies and the size limit. Further tests cover which hosts a
 * DownloadRoute lets through, the early stop on oversized bodies, the request headers sent, and
 * the stall and overall timeouts.
 */
#include "download_remote_file.hpp"

#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "loopback_file_server.hpp"

namespace lumora::commands {
namespace {

using testing::LoopbackFileServer;

// The test server stands where the service would: on loopback, trusted as the first address.
DownloadRoute trusted(const LoopbackFileServer& server) { return {*http_origin(server.url("/"))}; }

// A case expects success when body is set. Otherwise the error must match exactly, or, with
// prefix, must start with the given text.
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
  // On an unexpected success the message reports the byte count, since there is no error text to
  // show.
  ASSERT_FALSE(outcome.has_value()) << "got " << outcome->size() << " bytes";
  if (c.prefix) {
    EXPECT_TRUE(outcome.error().starts_with(c.error)) << outcome.error();
    // Prefix cases also demand text after the prefix and a single line, so the underlying cause is
    // carried but kept to one line.
    EXPECT_GT(outcome.error().size(), c.error.size()) << "the underlying error is missing";
    EXPECT_EQ(outcome.error().find('\n'), std::string::npos) << "more than one line";
  } else {
    EXPECT_EQ(outcome.error(), c.error);
  }
}

TEST(DownloadRemoteFile, AnswersWithTheBodyOrOneText) {
  LoopbackFileServer server;
  const std::string connect = "无法连接简历文件服务：";
  // A capital HTTP fails the address check here even though http_origin accepts it, and a leading
  // space is refused too. A bare scheme or an embedded NUL passes that check and fails at connect.
  // /moved redirects the trusted server to its own loopback address and is still refused, because
  // a redirect may not land inside.
  const DownloadCase cases[] = {
      {"200", server.url("/resume.pdf"), "%PDF-1.4 tiny", ""},
      {"302 to itself on this machine", server.url("/moved"), std::nullopt,
       "无法连接简历文件服务：文件地址被转到本机或内网地址，已拒绝"},
      {"empty 200", server.url("/empty"), "", ""},
      {"404", server.url("/missing"), std::nullopt, "简历文件服务返回 404 Not Found"},
      {"status without a phrase", server.url("/odd-status"), std::nullopt,
       "简历文件服务返回 599 <unknown status code>"},
      {"capital scheme", "HTTP://127.0.0.1/resume.pdf", std::nullopt, "文件地址不是有效的 HTTP 地址"},
      {"ftp", "ftp://127.0.0.1/resume.pdf", std::nullopt, "文件地址不是有效的 HTTP 地址"},
      {"leading space", std::string(1, ' ').append(server.url("/resume.pdf")), std::nullopt,
       "文件地址不是有效的 HTTP 地址"},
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
    // Each call builds a fresh trusted route from the server's origin.
    expect_outcome(download_remote_file(c.url, trusted(server)), c);
  }
}

// 127.0.0.2 stands for a public server: the classifier calls every other address internal.
bool public_only_at_127_0_0_2(std::string_view ip) { return ip != "127.0.0.2"; }

TEST(DownloadRemoteFile, OnlyTheServiceMayBeInsideAndNeverAfterARedirect) {
  LoopbackFileServer inside;
  LoopbackFileServer outside("127.0.0.2");
  // An empty origin means no service is trusted, as for an address that comes straight from the
  // page.
  const DownloadRoute from_page{"", public_only_at_127_0_0_2};
  const DownloadRoute to_service{*http_origin(inside.url("/")), public_only_at_127_0_0_2};
  const std::string refused = "无法连接简历文件服务：";
  const struct {
    const char* label;
    std::string url;
    const DownloadRoute& route;
    std::optional<std::string> body;
    std::string error;
  } cases[] = {
      {"public file", outside.url("/resume.pdf"), from_page, "%PDF-1.4 tiny", ""},
      {"public redirect to public", outside.url("/moved"), from_page, "%PDF-1.4 tiny", ""},
      {"public redirect to this machine", outside.url("/away?to=" + inside.url("/resume.pdf")), to_service,
       std::nullopt, refused + "文件地址被转到本机或内网地址，已拒绝"},
      {"this machine, not the service", inside.url("/resume.pdf"), from_page, std::nullopt,
       refused + "文件地址指向本机或内网地址，已拒绝"},
      {"the service's own file", inside.url("/resume.pdf"), to_service, "%PDF-1.4 tiny", ""},
      {"the service redirecting inside", inside.url("/moved"), to_service, std::nullopt,
       refused + "文件地址被转到本机或内网地址，已拒绝"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Rebuilt as a DownloadCase with prefix false, so every text here must match exactly.
    expect_outcome(download_remote_file(c.url, c.route), {c.label, c.url, c.body, c.error});
  }
}

// /huge offers 200 MiB. Sending less than half of it shows the read stopped near the 20 MiB limit
// rather than draining the body.
TEST(DownloadRemoteFile, StopsReadingSoonAfterTheLimit) {
  LoopbackFileServer server;
  const auto outcome = download_remote_file(server.url("/huge"), trusted(server));
  ASSERT_FALSE(outcome.has_value());
  EXPECT_EQ(outcome.error(), "简历文件超过 20MB");
  // Socket buffers let the server run a little ahead, never through the whole body.
  EXPECT_LT(server.huge_bytes_sent(), LoopbackFileServer::kHugeSize / 2);
}

TEST(DownloadRemoteFile, SendsOnlyAcceptOverHttp11) {
  LoopbackFileServer server;
  const auto outcome = download_remote_file(server.url("/headers"), trusted(server));
  ASSERT_TRUE(outcome.has_value()) << outcome.error();
  const std::string seen(outcome->begin(), outcome->end());
  const std::string host = server.url("").substr(std::string("http://").size());
  // /headers echoes the version and every real header, so any header beyond Accept and Host would
  // break the match.
  EXPECT_EQ(seen, "HTTP/1.1\nAccept: */*\nHost: " + host + "\n");
}

TEST(DownloadRemoteFile, GivesUpOnASilentServerAsAConnectionFailure) {
  LoopbackFileServer server;
  // /stall is silent for 2 seconds after its headers, so the 500 ms stall timeout fires first and
  // is reported as a connection failure.
  const auto outcome = download_remote_file(server.url("/stall"), trusted(server), {},
                                            {.stall_timeout = std::chrono::milliseconds(500)});
  ASSERT_FALSE(outcome.has_value());
  EXPECT_EQ(outcome.error(), "无法连接简历文件服务：500 毫秒内没有收到任何数据");
}

TEST(DownloadRemoteFile, GivesUpOnATrickleAtTheOverallDeadline) {
  LoopbackFileServer server;
  // /trickle sends a byte every 100 ms for 50 bytes, about 5 s in all. Its gaps never reach the
  // 500 ms stall limit, so the 700 ms overall deadline ends it, reported as a read failure.
  const auto outcome = download_remote_file(
      server.url("/trickle"), trusted(server), {},
      {.stall_timeout = std::chrono::milliseconds(500), .overall_timeout = std::chrono::milliseconds(700)});
  ASSERT_FALSE(outcome.has_value());
  EXPECT_EQ(outcome.error(), "读取简历文件失败：700 毫秒内没有下载完成");
}

}  // namespace
}  // namespace lumora::commands
