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
inline std::string dump_json(const Json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A member in text form: texts as they are, numbers as digits, anything else empty.
std::string text_of(const Json& value);
std::string text_at(const Json& record, std::string_view key);

// A list of texts from a list (items in text form) or a single text; empties dropped.
std::vector<std::string> texts_of(const Json& value);

Json to_json_list(const std::vector<std::string>& items);

}  // namespace lumora::ai
