/*
 * Turns loosely typed JSON members into plain text and text lists, and a text list back into a
 * JSON array; a wrong type yields an empty result, never an exception.
 */
#include "ai/json.hpp"

#include <cmath>

namespace lumora::ai {

std::string text_of(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // Whole floats print as integer digits, so 3.0 gives "3", and below 1e15 the cast stays exact;
    // 2.5 goes through dump.
    if (std::floor(d) == d && std::abs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return value.dump();
  }
  return {};
}

std::string text_at(const Json& record, std::string_view key) {
  if (!record.is_object()) return {};
  const auto it = record.find(std::string(key));
  return it == record.end() ? std::string() : text_of(*it);
}

std::vector<std::string> texts_of(const Json& value) {
  std::vector<std::string> out;
  if (value.is_array()) {
    for (const auto& item : value) {
      // For example, [{"name":"Go"}, "SQL", 3] gives Go, SQL, 3.
      std::string text = item.is_object() ? text_at(item, "name") : text_of(item);
      if (!text.empty()) out.push_back(std::move(text));
    }
  } else if (value.is_string() && !value.get<std::string>().empty()) {
    out.push_back(value.get<std::string>());
  }
  return out;
}

Json to_json_list(const std::vector<std::string>& items) {
  Json list = Json::array();
  for (const auto& item : items) list.push_back(item);
  return list;
}

}  // namespace lumora::ai
