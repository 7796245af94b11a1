#pragma once
// The offline engine has no provider counts; the ledger gets an estimate in
// the same unit: about one token per Chinese character and per short ASCII word.
#include <cstdint>
#include <string_view>

namespace lumora::ai::text {

std::int64_t estimate_tokens(std::string_view utf8);

}  // namespace lumora::ai::text
