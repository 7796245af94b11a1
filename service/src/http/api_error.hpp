#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace lumora {

using Json = nlohmann::ordered_json;

// Envelope codes. 2000 is success; 4001 tells the client its sign-in is no longer accepted.
namespace codes {
inline constexpr int ok = 2000;
inline constexpr int bad_request = 4000;
inline constexpr int unauthorized = 4001;
inline constexpr int not_found = 4004;
inline constexpr int conflict = 4009;
inline constexpr int too_large = 4013;
inline constexpr int rate_limited = 4029;
inline constexpr int internal = 5000;
inline constexpr int unavailable = 5003;
}  // namespace codes

// A failure answer: HTTP status, envelope code, Chinese text and, for invalid input, the
// messages per field ({"mobile":["…"]}).
struct ApiError {
  int http_status = 400;
  int code = codes::bad_request;
  std::string msg;
  std::vector<std::pair<std::string, std::string>> fields;

  static ApiError bad_request(std::string msg) { return {400, codes::bad_request, std::move(msg), {}}; }
  static ApiError field(std::string name, std::string msg) {
    return {400, codes::bad_request, msg, {{std::move(name), msg}}};
  }
  static ApiError not_found(std::string msg) { return {404, codes::not_found, std::move(msg), {}}; }
  static ApiError unauthorized(std::string msg) { return {401, codes::unauthorized, std::move(msg), {}}; }
  static ApiError conflict(std::string msg) { return {409, codes::conflict, std::move(msg), {}}; }
  static ApiError too_large(std::string msg) { return {413, codes::too_large, std::move(msg), {}}; }
  static ApiError rate_limited(std::string msg) { return {429, codes::rate_limited, std::move(msg), {}}; }
  static ApiError internal(std::string msg) { return {500, codes::internal, std::move(msg), {}}; }
};

}  // namespace lumora
