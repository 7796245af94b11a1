#pragma once

#include <string_view>

namespace lumora::host {

// Whether an address may be handed to the system's default handler (browser, mail, dialler).
bool may_open_with_system_handler(std::string_view address);

}  // namespace lumora::host
