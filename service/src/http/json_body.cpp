/*
 * Parses and validates JSON request bodies. parse_json_object checks size, blankness and nesting
 * depth before parsing, and accepts only an object. BodyFields then reads its members one at a
 * time; each reader returns nullopt and records a message on a wrong type or range, so a route
 * reads every member first and checks ok() once. The text helpers count characters and white space
 * as UTF-8, treating the ideographic space like ASCII white space.
 */
#include "http/json_body.hpp"

#include <cmath>
#include <limits>

#include <algorithm>
#include <charconv>

namespace lumora {

namespace {

// Deepest nesting of arrays and objects, strings skipped. Writing a value back out recurses
// once per level, so absurd depths are refused before parsing.
std::size_t nesting_depth(std::string_view text) {
  std::size_t depth = 0, deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      // The escaped character is skipped, so \" inside a string does not end it and a bracket
      // after a backslash is not counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

constexpr std::size_t kMaxNesting = 64;

}  // namespace

std::expected<Json, ApiError> parse_json_object(const httplib::Request& req, std::size_t max_bytes) {
  // Size is checked first, so an oversized body is refused as too large (413) before any scan.
  if (req.body.size() > max_bytes) {
    return std::unexpected(ApiError::too_large("请求数据过大，请精简后重试"));
  }
  // A body of only white space, including the ideographic space, becomes an empty object instead
  // of a parse error.
  if (is_blank(req.body)) return Json::object();
  if (nesting_depth(req.body) > kMaxNesting) {
    return std::unexpected(ApiError::bad_request("请求数据层级过深"));
  }
  // Parsed without exceptions: invalid text yields a discarded value, which is checked next.
  Json body = Json::parse(req.body, nullptr, false);
  if (body.is_discarded()) {
    return std::unexpected(ApiError::bad_request("请求数据不是有效的 JSON"));
  }
  if (!body.is_object()) {
    return std::unexpected(ApiError::bad_request("请求数据格式不正确，应为 JSON 对象"));
  }
  return body;
}

std::size_t utf8_length(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text) {
    // Every byte that is not a continuation byte (10xxxxxx) is counted: "中文" is six bytes and
    // counts as 2.
    if ((c & 0xC0) != 0x80) ++n;
  }
  return n;
}

bool is_blank(std::string_view text) {
  // Empty text counts as blank.
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      ++i;
    } else if (text.substr(i, 3) == "\xE3\x80\x80") {  // U+3000 ideographic space
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

std::string trim(std::string_view text) {
  auto space_at_front = [&] {
    if (text.empty()) return std::size_t{0};
    char c = text.front();
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') return std::size_t{1};
    return text.substr(0, 3) == "\xE3\x80\x80" ? std::size_t{3} : std::size_t{0};
  };
  auto space_at_back = [&] {
    if (text.empty()) return std::size_t{0};
    char c = text.back();
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') return std::size_t{1};
    return text.size() >= 3 && text.substr(text.size() - 3) == "\xE3\x80\x80" ? std::size_t{3} : std::size_t{0};
  };
  while (std::size_t n = space_at_front()) text.remove_prefix(n);
  while (std::size_t n = space_at_back()) text.remove_suffix(n);
  return std::string(text);
}

const Json* BodyFields::find(std::string_view key) const {
  auto it = body_.find(std::string(key));
  return it == body_.end() ? nullptr : &*it;
}

bool BodyFields::has(std::string_view key) const { return find(key) != nullptr; }

void BodyFields::add_error(std::string key, std::string message) {
  for (const auto& e : errors_) {
    // Only the first message per key is kept, so a later check on the same member cannot replace
    // it.
    if (e.first == key) return;
  }
  errors_.emplace_back(std::move(key), std::move(message));
}

ApiError BodyFields::error() const {
  // The envelope's msg is the first recorded message; all of them go into fields.
  ApiError e = ApiError::bad_request(errors_.empty() ? "请求数据有误" : errors_.front().second);
  e.fields = errors_;
  return e;
}

std::optional<std::string> BodyFields::text(std::string_view key, std::string_view label, std::size_t max_chars) {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  // Null yields empty text, not an error.
  if (v->is_null()) return std::string();
  if (!v->is_string()) {
    add_error(std::string(key), std::string(label) + "格式不正确，应为文本");
    return std::nullopt;
  }
  const auto& s = v->get_ref<const std::string&>();
  // The limit is in characters, not bytes: 50 Chinese characters (150 bytes) pass a limit of 50.
  if (utf8_length(s) > max_chars) {
    add_error(std::string(key), std::string(label) + "过长，最多 " + std::to_string(max_chars) + " 字");
    return std::nullopt;
  }
  return s;
}

std::optional<std::string> BodyFields::required_text(std::string_view key, std::string_view label,
                                                     std::string_view blank_message, std::size_t max_chars) {
  if (!has(key)) {
    add_error(std::string(key), std::string(blank_message));
    return std::nullopt;
  }
  auto value = text(key, label, max_chars);
  // When text() failed, it has already recorded its message and this blank check is skipped.
  if (value && is_blank(*value)) {
    add_error(std::string(key), std::string(blank_message));
    return std::nullopt;
  }
  return value;
}

namespace {

// A JSON number as a 64-bit whole number; nothing for fractions and for values out of range
// (checked before converting: converting an out-of-range double is undefined).
std::optional<std::int64_t> whole_number(const Json& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // 2^63 is exact as a double; anything at or above it does not fit.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0 || d != std::trunc(d))
      return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> BodyFields::integer(std::string_view key, std::string_view label, std::int64_t min,
                                                std::int64_t max) {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  std::optional<std::int64_t> n = whole_number(*v);
  // whole_number gives nothing for a string, so digit text is read with parse_id instead: "42"
  // gives 42, while "-1" and "4.2" give nothing.
  if (v->is_string()) {
    n = parse_id(v->get_ref<const std::string&>());
  }
  if (!n) {
    add_error(std::string(key), std::string(label) + "格式不正确，应为整数");
    return std::nullopt;
  }
  // Range is checked only after the type, so each member records at most one message.
  if (*n < min || *n > max) {
    add_error(std::string(key),
              std::string(label) + "超出范围（" + std::to_string(min) + "–" + std::to_string(max) + "）");
    return std::nullopt;
  }
  return n;
}

std::optional<std::vector<std::string>> BodyFields::text_list(std::string_view key, std::string_view label,
                                                              std::size_t max_items, std::size_t max_chars) {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  std::vector<std::string> items;
  if (v->is_null()) return items;
  if (!v->is_array()) {
    add_error(std::string(key), std::string(label) + "格式不正确，应为列表");
    return std::nullopt;
  }
  if (v->size() > max_items) {
    add_error(std::string(key), std::string(label) + "条目过多，最多 " + std::to_string(max_items) + " 条");
    return std::nullopt;
  }
  for (const auto& item : *v) {
    std::string s;
    // Numbers become their JSON text (3.5 becomes "3.5"); booleans, null, objects and arrays are
    // refused.
    if (item.is_string())
      s = item.get<std::string>();
    else if (item.is_number())
      s = item.dump();
    else {
      add_error(std::string(key), std::string(label) + "格式不正确，列表中只能是文本");
      return std::nullopt;
    }
    if (utf8_length(s) > max_chars) {
      add_error(std::string(key), std::string(label) + "中的条目过长");
      return std::nullopt;
    }
    items.push_back(std::move(s));
  }
  return items;
}

std::optional<std::optional<std::int64_t>> BodyFields::nullable_id(std::string_view key, std::string_view label) {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  // Both null and empty text give an empty inner optional: the member is present but holds no id.
  if (v->is_null() || (v->is_string() && v->get_ref<const std::string&>().empty())) {
    return std::optional<std::int64_t>();
  }
  std::optional<std::int64_t> id = whole_number(*v);
  if (v->is_string()) id = parse_id(v->get_ref<const std::string&>());
  // Zero and negative ids count as invalid.
  if (!id || *id <= 0) {
    add_error(std::string(key), std::string(label) + "格式不正确");
    return std::nullopt;
  }
  return std::optional<std::int64_t>(*id);
}

std::optional<Json> BodyFields::object(std::string_view key, std::string_view label) {
  const Json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_object()) {
    add_error(std::string(key), std::string(label) + "格式不正确，应为对象");
    return std::nullopt;
  }
  return *v;
}

std::optional<std::int64_t> parse_id(std::string_view digits) {
  // At most 18 digits, so the value stays below 10^18 and cannot overflow int64.
  if (digits.empty() || digits.size() > 18) return std::nullopt;
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Refuses trailing characters and a leading minus sign, both of which from_chars would accept.
  if (ec != std::errc() || ptr != digits.data() + digits.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace lumora
