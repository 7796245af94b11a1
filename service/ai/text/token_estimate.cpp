#include "ai/text/token_estimate.hpp"

#include "ai/text/utf8.hpp"

namespace lumora::ai::text {

std::int64_t estimateTokens(std::string_view s) {
  std::int64_t cjk = 0, other = 0;
  for (char32_t c : decode(s)) {
    if (isCjk(c))
      ++cjk;
    else if (!isSpace(c))
      ++other;
  }
  return cjk + (other + 3) / 4;
}

}  // namespace lumora::ai::text
