#pragma once

#include <expected>
#include <string>

#include "system_handler.hpp"
#include "test_hooks.hpp"

namespace lumora::host {

// The desktop's default handler through GIO. The test build records the address instead of
// opening it.
class NativeSystemHandler final : public SystemHandler {
 public:
  explicit NativeSystemHandler(const TestHooks& hooks) : hooks_(hooks) {}

  std::expected<void, std::string> open(const std::string& address) override;

 private:
  const TestHooks& hooks_;
};

}  // namespace lumora::host
