#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "bridge_reply.hpp"

namespace lumora::host {

// Runs a page command and answers the reply with its result, by whatever way this back end
// carries a command's bytes into the page.
class CommandRunner {
 public:
  virtual ~CommandRunner() = default;

  virtual void run(std::string_view name, const nlohmann::json& args, SharedReply reply) = 0;
};

}  // namespace lumora::host
