#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "platform/service_config.hpp"

namespace lumora {

// `lumora-service admin …`: operator tasks on the data directory, run beside or without the
// server. Gives the process exit status.
//   feedbacks                       every feedback as one JSON line, newest first
//   optimizations                   every manual optimization request as one JSON line
//   notify (--user ID|--mobile M|--all) --title T --content C [--type 类型]
//                                   publishes a notice (a feedback reply, an announcement)
int run_admin_command(const ServiceConfig& config, const std::vector<std::string>& args, std::ostream& out,
                      std::ostream& err);

}  // namespace lumora
