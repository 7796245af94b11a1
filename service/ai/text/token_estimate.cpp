/*
 * Counts each CJK character as one token and every four other non-space characters as one, rounded
 * up.
 */
#include "ai/text/token_estimate.hpp"

#include "ai/text/utf8.hpp"

namespace lumora::ai::text {

std::int64_t estimate_tokens(std::string_view s) {
  std::int64_t cjk = 0, other = 0;
  for (char32_t c : decode(s)) {
    if (is_cjk(c))
      ++cjk;
    else if (!is_space(c))
      ++other;
  }
  return cjk + (other + 3) / 4;
}

}  // namespace lumora::ai::text
