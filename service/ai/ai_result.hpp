#pragma once
// What every engine call gives back: the answer record and the tokens it cost,
// or one Chinese line that the client can show as it is.
#include "ai/json.hpp"

#include <cstdint>
#include <expected>
#include <string>

namespace lumora::ai {

struct AiError {
  // cancelled: the reader of a streamed answer left; nothing is to be stored or shown.
  enum class Kind { not_configured, unreachable, timeout, provider, bad_output, bad_input, cancelled };
  Kind kind;
  std::string message;
};

struct AiReply {
  Json data;
  std::int64_t tokens = 0;
};

using AiResult = std::expected<AiReply, AiError>;

inline std::unexpected<AiError> ai_failure(AiError::Kind kind, std::string message) {
  return std::unexpected(AiError{kind, std::move(message)});
}

}  // namespace lumora::ai
