#pragma once
#include <string>

#include "storage/database.hpp"
#include "storage/records/stored_json.hpp"

namespace lumora {

struct OptimizationRequest {
  std::string service_type, work_experience, contact_mobile, contact_wechat, requirement;
};

// Stores a request for a human consultant; gives id, service_type, status and create_datetime.
Json create_resume_optimization(const Database::Lease& db, std::int64_t user_id, const OptimizationRequest& request,
                                std::int64_t now);
// Every request, newest first (for the operators).
Json list_all_resume_optimizations(const Database::Lease& db);

}  // namespace lumora
