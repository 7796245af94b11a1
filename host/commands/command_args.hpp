#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lumora::commands {

// Takes the text argument `name` of `command` by exact key. A missing key or a
// value that is not a JSON string gives
// "invalid args `{name}` for command `{command}`: {reason}".
std::expected<std::string, std::string> text_argument(const nlohmann::json& args, std::string_view name,
                                                      std::string_view command);

}  // namespace lumora::commands
