/*
 * Formats epoch seconds as text in the machine's local time zone; both functions convert through
 * localtime_r before printing.
 */
#include "platform/time_text.hpp"

#include <cstdio>
#include <ctime>

namespace lumora {

std::string iso_datetime(std::int64_t epoch_seconds) {
  std::time_t t = static_cast<std::time_t>(epoch_seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm_gmtoff is seconds east of UTC; its magnitude is split into hours and minutes below, e.g.
  // 19800 gives 5 and 1800/60 = 30, printed as +05:30.
  long offset = tm.tm_gmtoff;
  char sign = offset < 0 ? '-' : '+';
  if (offset < 0) offset = -offset;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, sign, offset / 3600, (offset % 3600) / 60);
  return buf;
}

std::string local_date(std::int64_t epoch_seconds) {
  std::time_t t = static_cast<std::time_t>(epoch_seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return buf;
}

}  // namespace lumora
