#include "private_origin.hpp"

namespace lumora::host {

bool is_private_origin_address(std::string_view address) {
  const auto colon = address.find(':');
  if (colon == std::string_view::npos || address.substr(0, colon) != kPrivateScheme) return false;
  std::string_view rest = address.substr(colon + 1);
  if (!rest.starts_with("//")) return false;
  rest.remove_prefix(2);
  const auto end = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, end);
  return authority == kPrivateHost;
}

}  // namespace lumora::host
