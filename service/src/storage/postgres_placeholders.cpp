#include "storage/postgres_placeholders.hpp"

namespace lumora {

namespace {

// Index just past the end of the quoted run or comment starting at `at`.
std::size_t skip_quoted(std::string_view sql, std::size_t at) {
  const char open = sql[at];
  if (open == '-') {
    const auto end = sql.find('\n', at);
    return end == std::string_view::npos ? sql.size() : end + 1;
  }
  if (open == '/') {
    const auto end = sql.find("*/", at + 2);
    return end == std::string_view::npos ? sql.size() : end + 2;
  }
  // '…' and "…"; a doubled quote inside stands for one and the run goes on.
  std::size_t i = at + 1;
  while (i < sql.size()) {
    if (sql[i] == open) {
      if (i + 1 < sql.size() && sql[i + 1] == open) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return sql.size();
}

bool starts_quoted(std::string_view sql, std::size_t i) {
  const char c = sql[i];
  if (c == '\'' || c == '"') return true;
  const char next = i + 1 < sql.size() ? sql[i + 1] : '\0';
  return (c == '-' && next == '-') || (c == '/' && next == '*');
}

}  // namespace

std::string numbered_placeholders(std::string_view sql) {
  std::string out;
  out.reserve(sql.size() + 16);
  int number = 0;
  std::size_t i = 0;
  while (i < sql.size()) {
    if (starts_quoted(sql, i)) {
      const auto end = skip_quoted(sql, i);
      out.append(sql.substr(i, end - i));
      i = end;
    } else if (sql[i] == '?') {
      out += '$';
      out += std::to_string(++number);
      ++i;
    } else {
      out += sql[i++];
    }
  }
  return out;
}

}  // namespace lumora
