#pragma once
// JSON as the engine reads and writes it: member order is kept because the
// client reads some answers by their first member.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace lumora::ai {

using Json = nlohmann::ordered_json;

// Model output can be cut mid-character; never let that throw.
inline std::string dumpJson(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A member in text form: texts as they are, numbers as digits, anything else empty.
std::string textOf(const Json& value);
std::string textAt(const Json& record, std::string_view key);

// A list of texts from a list (items in text form) or a single text; empties dropped.
std::vector<std::string> textsOf(const Json& value);

Json toJsonList(const std::vector<std::string>& items);

}  // namespace lumora::ai
