#pragma once
#include <chrono>
#include <functional>

namespace lumora {

// Seconds since 1970; injectable so tests can move time past code expiry and rate limits.
using Clock = std::function<std::int64_t()>;

inline std::int64_t system_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace lumora
