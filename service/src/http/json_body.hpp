#pragma once
#include <httplib.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "http/api_error.hpp"

namespace lumora {

inline constexpr std::size_t kJsonBodyLimit = 2 * 1024 * 1024;

// The request body as a JSON object; an empty body counts as {}. Errors carry Chinese text.
std::expected<Json, ApiError> parse_json_object(const httplib::Request& req, std::size_t max_bytes = kJsonBodyLimit);

// Number of Unicode characters in UTF-8 text.
std::size_t utf8_length(std::string_view text);

// Whether the text holds anything besides white space (ASCII and the ideographic space).
bool is_blank(std::string_view text);

// The text without white space at both ends (ASCII and the ideographic space).
std::string trim(std::string_view text);

// Reads members of a request object, collecting one message per faulty member so that the
// client sees every problem at once. Nothing is stored unless ok() holds afterwards.
class BodyFields {
 public:
  explicit BodyFields(const Json& body) : body_(body) {}

  bool has(std::string_view key) const;

  // Text member: absent gives nullopt; null counts as empty text; other types are an error.
  std::optional<std::string> text(std::string_view key, std::string_view label, std::size_t max_chars = 20000);
  // Text member that must be present and not blank.
  std::optional<std::string> required_text(std::string_view key, std::string_view label, std::string_view blank_message,
                                           std::size_t max_chars = 20000);
  // Whole number within [min, max]; a text holding digits is accepted too.
  std::optional<std::int64_t> integer(std::string_view key, std::string_view label, std::int64_t min, std::int64_t max);
  // List of texts (numbers are turned into text); null counts as empty list.
  std::optional<std::vector<std::string>> text_list(std::string_view key, std::string_view label,
                                                    std::size_t max_items = 200, std::size_t max_chars = 2000);
  // Record identifier or null: nullopt when absent, an empty inner optional for null.
  std::optional<std::optional<std::int64_t>> nullable_id(std::string_view key, std::string_view label);
  // Any JSON object member.
  std::optional<Json> object(std::string_view key, std::string_view label);

  void add_error(std::string key, std::string message);
  bool ok() const { return errors_.empty(); }
  ApiError error() const;

 private:
  const Json* find(std::string_view key) const;
  const Json& body_;
  std::vector<std::pair<std::string, std::string>> errors_;
};

// Identifier from a route's capture; the routes only match digits, but overflow still counts.
std::optional<std::int64_t> parse_id(std::string_view digits);

}  // namespace lumora
