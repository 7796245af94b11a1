#pragma once
#include <cstdint>
#include <string>

namespace lumora {

// ISO 8601 in the machine's local time with its offset, e.g. 2025-03-01T09:30:00+08:00.
std::string iso_datetime(std::int64_t epoch_seconds);

// Local calendar date YYYY-MM-DD of a moment.
std::string local_date(std::int64_t epoch_seconds);

}  // namespace lumora
