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
  enum class Kind { Unreachable, Timeout, Other };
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
void initProviderHttp();

std::expected<ProviderResponse, ProviderFailure> postProviderJson(const std::string& url, const std::string& api_key,
                                                                  const std::string& body, ProviderTimeouts timeouts);

std::expected<ProviderResponse, ProviderFailure> postProviderMultipart(const std::string& url,
                                                                       const std::string& api_key,
                                                                       const std::vector<MultipartField>& fields,
                                                                       ProviderTimeouts timeouts);

}  // namespace lumora::ai
