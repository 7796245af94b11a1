/*
 * Writes one ai_usage row per AI call and builds a user's usage summary from those rows and from
 * finished interviews: per-source totals, interview time and count, and tokens per local day over
 * the last 14 days.
 */
#include "storage/records/usage_record.hpp"

#include <map>

#include "contract_records.hpp"
#include "platform/time_text.hpp"

namespace lumora {

void record_ai_usage(const Database::Lease& db, std::int64_t user_id, std::string_view source, std::int64_t tokens,
                     std::int64_t now) {
  // Negative token counts are stored as 0, so sums never drop.
  db.prepare("INSERT INTO ai_usage (user_id, source, tokens, created_at) VALUES (?, ?, ?, ?)")
      .bind_all(user_id, source, tokens < 0 ? 0 : tokens, now)
      .run();
}

Json usage_summary(const Database::Lease& db, std::int64_t user_id, std::int64_t now) {
  constexpr int kDays = 14;
  contract::Usage usage{};
  {
    auto row = db.prepare(
        "SELECT source, SUM(tokens) AS total FROM ai_usage WHERE user_id = ? GROUP BY source "
        "ORDER BY total DESC, source");
    row.bind_all(user_id);
    while (row.step()) {
      usage.total += row.integer(1);
      usage.items.push_back({row.text(0), row.integer(1)});
    }
  }
  // Finished runs only: an open run has no length yet.
  {
    auto row = db.prepare(
        "SELECT COALESCE(SUM(duration_seconds), 0), COUNT(*) FROM interviews "
        "WHERE user_id = ? AND finished_at IS NOT NULL");
    row.bind_all(user_id);
    if (row.step()) {
      usage.interview_seconds = row.integer(0);
      usage.interview_count = row.integer(1);
    }
  }
  // Local days: a little over 14×24 h is fetched, then bucketed by local date.
  std::map<std::string, std::int64_t> by_date;
  std::vector<std::string> dates;
  for (int back = kDays - 1; back >= 0; --back) {
    std::string d = local_date(now - static_cast<std::int64_t>(back) * 86400);
    // Stepping back 86400 s can land on the same local date twice around a clock change; the check
    // keeps each date once.
    if (dates.empty() || dates.back() != d) dates.push_back(d);
    by_date[d] = 0;
  }
  {
    auto row = db.prepare("SELECT created_at, tokens FROM ai_usage WHERE user_id = ? AND created_at >= ?");
    // Fetches from 15 days back (now minus 1296000 s) so the earliest local day is fully covered
    // whatever the offset; rows whose local date is not one of the buckets are dropped.
    row.bind_all(user_id, now - static_cast<std::int64_t>(kDays + 1) * 86400);
    while (row.step()) {
      auto it = by_date.find(local_date(row.integer(0)));
      if (it != by_date.end()) it->second += row.integer(1);
    }
  }
  // Walks dates rather than the map, so the output follows the loop's oldest-first order.
  for (const auto& d : dates) usage.daily.push_back({d, by_date[d]});
  return usage;
}

}  // namespace lumora
