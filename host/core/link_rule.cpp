#include "link_rule.hpp"

#include <regex>
#include <string>

namespace lumora::host {

bool may_open_with_system_handler(std::string_view address) {
  static const std::regex kRule(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)");
  return std::regex_search(std::string(address), kRule);
}

}  // namespace lumora::host
