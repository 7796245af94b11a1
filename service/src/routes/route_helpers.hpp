#pragma once
#include <httplib.h>

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "api_error.hpp"
#include "envelope.hpp"
#include "json_body.hpp"

namespace lumora {

// Every route lives under this prefix; paths end with "/".
inline std::string api_path(std::string_view relative) { return "/api/app/" + std::string(relative); }

// The numeric id captured by the route's first group (nothing on overflow: answers 404).
inline std::optional<std::int64_t> path_id(const httplib::Request& req, std::size_t group = 1) {
  if (req.matches.size() <= group) return std::nullopt;
  return parse_id(req.matches[group].str());
}

inline void answer(httplib::Response& res, const std::expected<Json, ApiError>& result) {
  if (result) ok(res, *result);
  else fail(res, result.error());
}

}  // namespace lumora
