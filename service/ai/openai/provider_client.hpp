#pragma once
// HTTP to an OpenAI-compatible provider through libcurl: JSON and multipart
// POSTs with time-outs and one retry after a connection failure.
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace lumora::ai {

struct ProviderTimeouts {
  long total_ms = 60000;
  long connect_ms = 10000;
};

struct ProviderResponse {
  long status = 0;
  std::string body;
};

struct ProviderFailure {
  enum class Kind { unreachable, timeout, other };
  Kind kind;
  std::string detail;  // libcurl's text, for the service log
};

struct MultipartField {
  std::string name;
  std::string value;
  std::string filename;   // set for file parts
  std::string mime_type;  // set for file parts
};

// Must run once before threads use the client (libcurl's global state).
void init_provider_http();

std::expected<ProviderResponse, ProviderFailure> post_provider_json(const std::string& url, const std::string& api_key,
                                                                    const std::string& body, ProviderTimeouts timeouts);

std::expected<ProviderResponse, ProviderFailure> post_provider_multipart(const std::string& url,
                                                                         const std::string& api_key,
                                                                         const std::vector<MultipartField>& fields,
                                                                         ProviderTimeouts timeouts);

}  // namespace lumora::ai
