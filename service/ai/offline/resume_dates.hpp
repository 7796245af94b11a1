#pragma once
// Date ranges as resumes write them: 2019.09 - 2023.06, 2019年9月—至今,
// 2021/03–2022/12, 2015-2019. Dates come out as YYYY-MM (or YYYY when the
// text gives only years); an open end keeps its word (至今).
#include <optional>
#include <string>
#include <string_view>

namespace lumora::ai::offline {

struct DateRange {
  std::string start, end;
  std::string before, after;  // the line's text around the range
};

std::optional<DateRange> find_date_range(std::string_view line);
// The text begins with a date range.
bool starts_date_range(std::string_view text);

}  // namespace lumora::ai::offline
