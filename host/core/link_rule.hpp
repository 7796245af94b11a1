#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora::host {

// Longer addresses are refused: no real link needs more, and the desktop's handlers are not
// built for megabyte-long command lines.
inline constexpr std::size_t kMaxSystemAddressLength = 8192;

// The address to hand to the system's default handler (browser, mail, dialler), or nothing when
// it may not go there: only http(s), mailto and tel addresses, a word character right after the
// scheme, something after that, no control characters or spaces, at most
// kMaxSystemAddressLength characters. A mailto address keeps only its recipient, subject and body
// members, so a page cannot make the mail program attach a local file.
std::optional<std::string> address_for_system_handler(std::string_view address);

inline bool may_open_with_system_handler(std::string_view address) {
  return address_for_system_handler(address).has_value();
}

}  // namespace lumora::host
