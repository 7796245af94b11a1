#pragma once
#include <optional>
#include <string_view>

#include "http/api_error.hpp"

namespace lumora {

// {title, content} of the privacy policy ("privacy") or the user agreement ("terms").
std::optional<Json> agreement_text(std::string_view kind);

}  // namespace lumora
