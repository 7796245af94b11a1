#pragma once

#include <expected>
#include <string>

namespace lumora::host {

// The desktop's default program for an address (browser, mail, dialler), never a shell.
class SystemHandler {
 public:
  virtual ~SystemHandler() = default;

  // `address` has passed the link rule. A failure is the text the page receives.
  virtual std::expected<void, std::string> open(const std::string& address) = 0;
};

}  // namespace lumora::host
