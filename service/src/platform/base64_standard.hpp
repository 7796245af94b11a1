#pragma once
// Standard Base64 (with "=" fill) as audio travels in JSON.
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

std::string base64_encode(std::string_view bytes);
// Nothing for text that is not Base64; white space is ignored.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace lumora
