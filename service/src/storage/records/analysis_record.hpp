#pragma once
#include <optional>
#include <string_view>

#include "storage/database.hpp"
#include "storage/records/stored_json.hpp"

namespace lumora {

// Analysis kinds the client knows.
inline constexpr const char* kAnalysisResume = "resume";
inline constexpr const char* kAnalysisMatch = "match";
inline constexpr const char* kAnalysisJob = "job";

// Newest first.
Json list_analyses(const Database::Lease& db, std::int64_t user_id);
// The newest analysis of one kind.
std::optional<Json> latest_analysis(const Database::Lease& db, std::int64_t user_id, std::string_view type);
// Stores an analysis and gives its id. `job_id` may be absent (resume analyses).
std::int64_t insert_analysis(const Database::Lease& db, std::int64_t user_id, std::optional<std::int64_t> job_id,
                             std::string_view type, std::optional<double> score, std::string_view job_title,
                             std::string_view job_company, const Json& result, std::int64_t now);

// Stores an analysis the engine wrote together with the tokens it cost, in one transaction;
// gives the stored record.
std::optional<Json> store_charged_analysis(const Database::Lease& db, std::int64_t user_id,
                                           std::optional<std::int64_t> job_id, std::string_view type,
                                           std::optional<double> score, std::string_view job_title,
                                           std::string_view job_company, const Json& result,
                                           std::string_view usage_source, std::int64_t tokens, std::int64_t now);

}  // namespace lumora
