#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

// Unpadded Base64url as JWT segments use it.
std::string base64url_encode(std::string_view bytes);
std::optional<std::string> base64url_decode(std::string_view text);

}  // namespace lumora
