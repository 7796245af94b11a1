#pragma once
#include <string>
#include <string_view>

namespace lumora {

// Where sign-in codes go. A real SMS gateway plugs in here; development uses the outbox file.
class SmsSink {
 public:
  virtual ~SmsSink() = default;
  // False when the code could not be handed over.
  virtual bool deliver(std::string_view mobile, std::string_view code, std::string_view at) = 0;
};

}  // namespace lumora
