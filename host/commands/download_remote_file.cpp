#include "download_remote_file.hpp"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <curl/curl.h>

#include "command_outcome.hpp"
#include "curl_runtime.hpp"
#include "download_policy.hpp"
#include "http_reason_phrase.hpp"
#include "resume_size_limit.hpp"

namespace lumora::commands {

namespace {

constexpr std::string_view kNotHttpText = "文件地址不是有效的 HTTP 地址";
constexpr std::string_view kCannotConnectText = "无法连接简历文件服务：";
constexpr std::string_view kStatusText = "简历文件服务返回 ";
constexpr std::string_view kReadFailedText = "读取简历文件失败：";
constexpr std::string_view kStoppedError = "下载已取消";
constexpr std::string_view kInternalRedirectError = "文件地址被转到本机或内网地址，已拒绝";
constexpr std::string_view kInternalAddressError = "文件地址指向本机或内网地址，已拒绝";

// Case-sensitive on the text exactly as the page sent it.
bool is_http_address(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

struct EasyCleanup {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

using Clock = std::chrono::steady_clock;

struct Transfer {
  CURL* easy = nullptr;
  std::stop_token stop;
  std::chrono::milliseconds stall_timeout{};
  Clock::time_point last_progress = Clock::now();
  curl_off_t received = 0;
  Bytes body;
  bool body_started = false;  // the headers of a final 2xx answer are in
  long refused_status = 0;    // a final answer outside 2xx ended the transfer
  bool too_large = false;
  bool stalled = false;
  bool stopped = false;
  const DownloadRoute* route = nullptr;
  bool to_trusted_origin = false;  // the address asked for is the route's trusted origin
  int requests = 0;                // requests sent so far, redirects included
  bool refused_address = false;
};

// Runs before every request, redirects included, once the connection stands.
int on_request_ready(void* user, char* primary_ip, char*, int, int) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::string_view ip = primary_ip ? primary_ip : "";
  const bool first = transfer.requests++ == 0;
  if (may_connect(first, transfer.to_trusted_origin, transfer.route->is_internal(ip))) return CURL_PREREQFUNC_OK;
  transfer.refused_address = true;
  return CURL_PREREQFUNC_ABORT;
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  const std::string_view line(data, length);
  if (line != "\r\n" && line != "\n") return length;

  // End of one answer's headers: interim (1xx) and redirect answers are left
  // to libcurl; an error answer ends the call before its body is read.
  long status = 0;
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 200 && status < 300) {
    transfer.body_started = true;
  } else if (status >= 400 || status < 100) {
    transfer.refused_status = status;
    return 0;
  }
  return length;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  // Stop as soon as the body passes the limit instead of holding all of it.
  if (transfer.body.size() + length > kResumeSizeLimit) {
    transfer.too_large = true;
    return 0;
  }
  if (transfer.body.empty()) {
    // One allocation for the whole body when the server announced its length, instead of a
    // chain of regrowths that copy the bytes received so far each time.
    curl_off_t announced = -1;
    curl_easy_getinfo(transfer.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced > 0)
      transfer.body.reserve(static_cast<std::size_t>(std::min<curl_off_t>(announced, kResumeSizeLimit)));
  }
  transfer.body.insert(transfer.body.end(), data, data + length);
  return length;
}

// libcurl calls this at least about once a second, also while nothing arrives.
int on_progress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Transfer*>(user);
  if (transfer.stop.stop_requested()) {
    transfer.stopped = true;
    return 1;
  }
  const auto now = Clock::now();
  if (received != transfer.received) {
    transfer.received = received;
    transfer.last_progress = now;
  } else if (now - transfer.last_progress > transfer.stall_timeout) {
    transfer.stalled = true;
    return 1;
  }
  return 0;
}

std::string describe(CURLcode code, const char* error_buffer) {
  std::string text = error_buffer[0] != '\0' ? error_buffer : curl_easy_strerror(code);
  // The page shows one line.
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string readable(std::chrono::milliseconds span) {
  if (span.count() % 1000 == 0) return std::to_string(span.count() / 1000) + " 秒";
  return std::to_string(span.count()) + " 毫秒";
}

std::string status_text(long status) {
  return std::string(kStatusText) + std::to_string(status) + " " + std::string(http_reason_phrase(status));
}

void configure(CURL* easy, const std::string& url, Transfer& transfer, char* error_buffer,
               const DownloadLimits& limits) {
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  // No proxy, whatever the environment says: the address checked before each request must be
  // the server's own, not a proxy's.
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  // libcurl's only default request header besides Host is "Accept: */*";
  // no cookie engine, no .netrc, and no credentials are configured.
  curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect_timeout.count()));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.overall_timeout.count()));
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, on_request_ready);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, on_header);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
  // Larger reads: a 20 MB body in about 80 calls rather than 1300 at the 16 KB default.
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
}

}  // namespace

CommandOutcome download_remote_file(std::string_view url, const DownloadRoute& route, std::stop_token stop,
                                    const DownloadLimits& limits) {
  if (!is_http_address(url)) return command_failure(kNotHttpText);
  // libcurl takes a C string: an embedded NUL would silently shorten the address.
  if (url.find('\0') != std::string_view::npos) {
    return command_failure(kCannotConnectText, "地址中含有空字符");
  }

  if (stop.stop_requested()) return command_failure(kCannotConnectText, kStoppedError);

  init_curl_once();
  EasyHandle easy(curl_easy_init());
  if (!easy) return command_failure(kCannotConnectText, "无法创建 HTTP 客户端");

  const std::string address(url);
  Transfer transfer;
  transfer.stop = std::move(stop);
  transfer.stall_timeout = limits.stall_timeout;
  transfer.easy = easy.get();
  transfer.route = &route;
  const auto origin = http_origin(address);
  transfer.to_trusted_origin = origin && !route.trusted_origin.empty() && *origin == route.trusted_origin;
  char error_buffer[CURL_ERROR_SIZE] = {};
  configure(easy.get(), address, transfer, error_buffer, limits);

  const CURLcode code = curl_easy_perform(easy.get());

  if (transfer.refused_status != 0) return command_failure(status_text(transfer.refused_status));
  if (transfer.too_large) return command_failure(kResumeTooLargeText);
  if (transfer.stopped) return command_failure(kCannotConnectText, kStoppedError);
  if (transfer.refused_address)
    return command_failure(kCannotConnectText, transfer.requests > 1 ? kInternalRedirectError : kInternalAddressError);
  if (transfer.stalled) {
    return command_failure(kCannotConnectText, readable(limits.stall_timeout) + "内没有收到任何数据");
  }
  if (code == CURLE_OPERATION_TIMEDOUT && transfer.body_started) {
    return command_failure(kReadFailedText, readable(limits.overall_timeout) + "内没有下载完成");
  }
  if (code == CURLE_OPERATION_TIMEDOUT || (code != CURLE_OK && !transfer.body_started)) {
    return command_failure(kCannotConnectText, describe(code, error_buffer));
  }
  if (code != CURLE_OK) return command_failure(kReadFailedText, describe(code, error_buffer));

  long status = 0;
  curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status >= 300) return command_failure(status_text(status));
  return std::move(transfer.body);
}

}  // namespace lumora::commands
