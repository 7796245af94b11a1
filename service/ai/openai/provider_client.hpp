#pragma once
// HTTP to an OpenAI-compatible provider through libcurl: JSON and multipart
// POSTs with time-outs and one retry after a connection failure.
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::ai {

struct ProviderTimeouts {
  long total_ms = 60000;
  long connect_ms = 10000;
  long gap_ms = 30000;  // streamed answers: the longest silence between two pieces
};

struct ProviderResponse {
  long status = 0;
  std::string body;
  std::string retry_after;  // the Retry-After header of a refusal, as sent
};

struct ProviderFailure {
  enum class Kind { unreachable, timeout, cancelled, other };
  Kind kind;
  std::string detail;  // libcurl's text, for the service log
};

struct MultipartField {
  std::string name;
  std::string value;
  std::string filename;   // set for file parts
  std::string mime_type;  // set for file parts
};

// Receives the bytes of a successful (2xx) answer as they arrive and answers whether the
// reader still wants them; an empty piece only asks (it comes while the provider is silent).
using ProviderBytes = std::function<bool(std::string_view bytes)>;

// Must run once before threads use the client (libcurl's global state).
void init_provider_http();

std::expected<ProviderResponse, ProviderFailure> post_provider_json(const std::string& url, const std::string& api_key,
                                                                    const std::string& body, ProviderTimeouts timeouts);

// The same POST for a streamed answer: a 2xx body goes to `on_bytes` and not into the response;
// a refusal's body is collected as usual. No retry: pieces may already have been shown.
std::expected<ProviderResponse, ProviderFailure> stream_provider_json(const std::string& url,
                                                                      const std::string& api_key,
                                                                      const std::string& body,
                                                                      ProviderTimeouts timeouts,
                                                                      const ProviderBytes& on_bytes);

std::expected<ProviderResponse, ProviderFailure> post_provider_multipart(const std::string& url,
                                                                         const std::string& api_key,
                                                                         const std::vector<MultipartField>& fields,
                                                                         ProviderTimeouts timeouts);

}  // namespace lumora::ai
