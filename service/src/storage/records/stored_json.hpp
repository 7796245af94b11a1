#pragma once
#include <optional>
#include <string>

#include "http/api_error.hpp"
#include "platform/time_text.hpp"
#include "storage/statement.hpp"

namespace lumora {

// JSON kept in a text column; a damaged value reads as the fallback instead of failing a list.
inline Json stored_json(const std::string& text, Json fallback) {
  Json value = Json::parse(text, nullptr, false);
  return value.is_discarded() ? fallback : value;
}

inline Json optional_number(const Statement& row, int column) {
  if (row.is_null(column)) return nullptr;
  double v = row.real(column);
  if (v == static_cast<double>(static_cast<std::int64_t>(v))) return static_cast<std::int64_t>(v);
  return v;
}

inline Json optional_time(const Statement& row, int column) {
  if (row.is_null(column)) return nullptr;
  return iso_datetime(row.integer(column));
}

}  // namespace lumora
