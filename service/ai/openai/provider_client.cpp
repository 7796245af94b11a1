/*
 * HTTP transport to a model provider through libcurl, with three entry points: a plain JSON POST,
 * a streamed JSON POST whose body bytes are handed to a callback as they arrive, and a multipart
 * POST. The plain and multipart posts go through exchange. It builds a fresh handle for each
 * attempt, retries once only after a connection failure, and stops bodies at kMaxAnswerBytes. The
 * streamed post makes a single attempt, and its write and progress callbacks share a StreamState
 * to notice a silent provider or a caller that stopped reading. Each entry point first calls
 * init_provider_http, and curl errors are mapped to ProviderFailure kinds.
 */
#include "ai/openai/provider_client.hpp"

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>

#include "ai/text/utf8.hpp"

namespace lumora::ai {
namespace {

// Deleters for unique_ptr, so handles, header lists and mime bodies are freed on every return
// path.
struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct MimeDeleter {
  void operator()(curl_mime* m) const { curl_mime_free(m); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using HeaderList = std::unique_ptr<curl_slist, SlistDeleter>;
using MimeHandle = std::unique_ptr<curl_mime, MimeDeleter>;

// A provider's answer is a few kB of JSON; a server sending far more (or a small compressed
// body that inflates) must not fill the service's memory.
constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;

// libcurl treats any return value other than the byte count it passed in as an error. With a body
// 100 bytes short of the limit, a 200-byte chunk returns 0 and nothing is appended.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
  auto* body = static_cast<std::string*>(target);
  if (body->size() + size * count > kMaxAnswerBytes) return 0;  // ends the transfer with CURLE_WRITE_ERROR
  body->append(data, size * count);
  return size * count;
}

// These codes count as unreachable, the only kind exchange retries; a timeout or a protocol error
// is not listed.
bool is_connection_failure(CURLcode code) {
  return code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY ||
         code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING ||
         code == CURLE_SSL_CONNECT_ERROR;
}

// Keeps Retry-After, which a refusal's message passes on to the user.
std::size_t read_header(char* data, std::size_t size, std::size_t count, void* target) {
  // libcurl passes one header line at a time. The name is compared case-insensitively, and the
  // value is the text after the colon, trimmed; a header that is absent leaves retry_after as it
  // was.
  const std::string_view line(data, size * count);
  constexpr std::string_view kName = "retry-after:";
  if (line.size() > kName.size() && text::to_lower_ascii(std::string(line.substr(0, kName.size()))) == kName)
    static_cast<ProviderResponse*>(target)->retry_after = text::trim(std::string(line.substr(kName.size())));
  // The full count is always returned, so reading headers never aborts a transfer.
  return size * count;
}

// NOSIGNAL keeps libcurl from using signals for timeouts, which multithreaded programs need.
// ACCEPT_ENCODING "" accepts every encoding libcurl supports, and the bytes counted against the
// limit are the decoded ones.
void set_common_options(CURL* curl, const std::string& url, ProviderTimeouts timeouts, ProviderResponse& response) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeouts.total_ms);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connect_ms);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, read_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  // The configured address may only lead to HTTP(S), never file:// or other schemes.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
}

// Content-Type is set only for JSON bodies, because multipart sets its own with the boundary.
// Authorization is sent only when a key is configured.
HeaderList headers(const std::string& api_key, bool json, const char* accept = "application/json") {
  curl_slist* list = nullptr;
  if (json) list = curl_slist_append(list, "Content-Type: application/json");
  list = curl_slist_append(list, (std::string("Accept: ") + accept).c_str());
  if (!api_key.empty()) list = curl_slist_append(list, ("Authorization: Bearer " + api_key).c_str());
  return HeaderList(list);
}

// One exchange; `prepare` sets the body on a fresh handle.
template <typename Prepare>
std::expected<ProviderResponse, ProviderFailure> exchange(const std::string& url, ProviderTimeouts timeouts,
                                                          Prepare&& prepare) {
  // At most two attempts, each on a fresh handle, so no option or state from the failed attempt
  // carries over.
  ProviderFailure last{ProviderFailure::Kind::other, ""};
  for (int attempt = 0; attempt < 2; ++attempt) {
    CurlHandle curl(curl_easy_init());
    if (!curl) return std::unexpected(ProviderFailure{ProviderFailure::Kind::other, "curl_easy_init failed"});
    ProviderResponse response;
    // keep_alive holds whatever prepare returned (header list, mime body) until the attempt ends,
    // because libcurl only points at them during the perform call.
    auto keep_alive = prepare(curl.get());
    set_common_options(curl.get(), url, timeouts, response);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl.get(), CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxAnswerBytes));
    const CURLcode code = curl_easy_perform(curl.get());
    if (code == CURLE_OK) {
      // A 4xx or 5xx still ends in CURLE_OK and returns here, so callers must check status.
      curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.status);
      return response;
    }
    // A timeout is returned at once; a second try would likely wait the full total_ms again.
    if (code == CURLE_OPERATION_TIMEDOUT)
      return std::unexpected(ProviderFailure{ProviderFailure::Kind::timeout, curl_easy_strerror(code)});
    // WRITE_ERROR comes from collect's limit, and FILESIZE_EXCEEDED from an announced length above
    // MAXFILESIZE_LARGE.
    if (code == CURLE_WRITE_ERROR || code == CURLE_FILESIZE_EXCEEDED)
      return std::unexpected(ProviderFailure{ProviderFailure::Kind::other, "answer larger than the limit"});
    last = {is_connection_failure(code) ? ProviderFailure::Kind::unreachable : ProviderFailure::Kind::other,
            curl_easy_strerror(code)};
    // Only a failed connection is worth one more try; anything else would repeat.
    if (last.kind != ProviderFailure::Kind::unreachable) break;
  }
  // Reached after two failed connections, or after the break on the first failure of another kind.
  return std::unexpected(last);
}

using Clock = std::chrono::steady_clock;

// What a streamed exchange's callbacks share.
struct StreamState {
  // Kept so stream_write can read the HTTP status while the transfer is still running.
  CURL* curl = nullptr;
  const ProviderBytes* on_bytes = nullptr;
  ProviderResponse* response = nullptr;
  // Longest silence allowed between pieces before the progress callback ends the transfer.
  std::chrono::milliseconds gap{0};
  // Set when the state is built, so the gap also covers the wait for the first byte.
  Clock::time_point last_piece = Clock::now();
  // Bytes handed to on_bytes so far, compared with kMaxAnswerBytes; an error body is counted by
  // collect instead.
  std::size_t streamed = 0;
  bool gap_exceeded = false;
  bool cancelled = false;
};

// Every write refreshes last_piece, error bodies included. A non-2xx body is collected whole for
// the error message, while a 2xx body goes to on_bytes; returning 0 aborts on overflow or when
// on_bytes answers false.
std::size_t stream_write(char* data, std::size_t size, std::size_t count, void* target) {
  auto* state = static_cast<StreamState*>(target);
  state->last_piece = Clock::now();
  long status = 0;
  curl_easy_getinfo(state->curl, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200 || status >= 300) return collect(data, size, count, &state->response->body);
  state->streamed += size * count;
  if (state->streamed > kMaxAnswerBytes) return 0;
  if (!(*state->on_bytes)(std::string_view(data, size * count))) {
    state->cancelled = true;
    return 0;
  }
  return size * count;
}

// libcurl calls this about once a second while the provider is silent, and more often while
// bytes flow: the place to notice a stalled provider or a reader who left.
int stream_progress(void* target, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero return aborts the transfer. The flags tell stream_provider_json which cause applies,
  // since libcurl reports both the same way.
  auto* state = static_cast<StreamState*>(target);
  if (Clock::now() - state->last_piece > state->gap) {
    state->gap_exceeded = true;
    return 1;
  }
  // An empty view is a liveness probe: on_bytes answering false means the caller wants no more,
  // even while the provider is silent.
  if (!(*state->on_bytes)({})) {
    state->cancelled = true;
    return 1;
  }
  return 0;
}

}  // namespace

// call_once makes global init run exactly once, even when the first requests arrive on several
// threads at the same time.
void init_provider_http() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::expected<ProviderResponse, ProviderFailure> post_provider_json(const std::string& url, const std::string& api_key,
                                                                    const std::string& body,
                                                                    ProviderTimeouts timeouts) {
  init_provider_http();
  // POSTFIELDS does not copy the body, so it must outlive the perform call; it does, because
  // exchange finishes inside this call.
  return exchange(url, timeouts, [&](CURL* curl) {
    auto list = headers(api_key, true);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list.get());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    return list;
  });
}

std::expected<ProviderResponse, ProviderFailure> stream_provider_json(const std::string& url,
                                                                      const std::string& api_key,
                                                                      const std::string& body,
                                                                      ProviderTimeouts timeouts,
                                                                      const ProviderBytes& on_bytes) {
  // Only one attempt: a second one would hand on_bytes the start of the answer again after pieces
  // were already passed on.
  init_provider_http();
  CurlHandle curl(curl_easy_init());
  if (!curl) return std::unexpected(ProviderFailure{ProviderFailure::Kind::other, "curl_easy_init failed"});
  ProviderResponse response;
  StreamState state;
  state.curl = curl.get();
  state.on_bytes = &on_bytes;
  state.response = &response;
  state.gap = std::chrono::milliseconds(timeouts.gap_ms);
  auto list = headers(api_key, true, "text/event-stream");
  set_common_options(curl.get(), url, timeouts, response);
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, list.get());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, stream_write);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, stream_progress);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &state);
  const CURLcode code = curl_easy_perform(curl.get());
  // Status is read even on failure, so the response reports it when the caller gets one back.
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.status);
  if (code == CURLE_OK) return response;
  // Checked first, because a cancel inside stream_write also surfaces as CURLE_WRITE_ERROR and
  // would otherwise be reported as an oversized answer.
  if (state.cancelled) return std::unexpected(ProviderFailure{ProviderFailure::Kind::cancelled, "reader left"});
  if (state.gap_exceeded || code == CURLE_OPERATION_TIMEDOUT)
    return std::unexpected(ProviderFailure{ProviderFailure::Kind::timeout, "no piece within the time limit"});
  if (code == CURLE_WRITE_ERROR)
    return std::unexpected(ProviderFailure{ProviderFailure::Kind::other, "answer larger than the limit"});
  // PARTIAL_FILE, a connection closed in the middle of the body, counts as unreachable along with
  // the connection codes.
  const auto kind = is_connection_failure(code) || code == CURLE_PARTIAL_FILE ? ProviderFailure::Kind::unreachable
                                                                              : ProviderFailure::Kind::other;
  return std::unexpected(ProviderFailure{kind, curl_easy_strerror(code)});
}

std::expected<ProviderResponse, ProviderFailure> post_provider_multipart(const std::string& url,
                                                                         const std::string& api_key,
                                                                         const std::vector<MultipartField>& fields,
                                                                         ProviderTimeouts timeouts) {
  init_provider_http();
  // The header list and mime body are bundled so prepare can return one shared_ptr that keeps both
  // alive for the attempt.
  struct Owned {
    HeaderList list;
    MimeHandle mime;
  };
  return exchange(url, timeouts, [&](CURL* curl) {
    auto owned = std::make_shared<Owned>();
    owned->list = headers(api_key, false);
    // The mime body is tied to the handle passed in, which is why a new one is built in prepare
    // for each attempt.
    owned->mime = MimeHandle(curl_mime_init(curl));
    for (const auto& f : fields) {
      curl_mimepart* part = curl_mime_addpart(owned->mime.get());
      curl_mime_name(part, f.name.c_str());
      // curl_mime_data copies the bytes, so the field values do not need to outlive this call.
      curl_mime_data(part, f.value.data(), f.value.size());
      if (!f.filename.empty()) curl_mime_filename(part, f.filename.c_str());
      if (!f.mime_type.empty()) curl_mime_type(part, f.mime_type.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, owned->list.get());
    curl_easy_setopt(curl, CURLOPT_MIMEPOST, owned->mime.get());
    return owned;
  });
}

}  // namespace lumora::ai
