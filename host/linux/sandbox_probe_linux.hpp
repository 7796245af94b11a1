#pragma once

#include <optional>
#include <string>

namespace lumora::host {

// Whether WebKit's web process sandbox (bubblewrap with new namespaces) can start on this
// system; otherwise why not. Some systems forbid unprivileged namespaces, and there a
// sandboxed web process cannot start at all.
std::optional<std::string> web_sandbox_unavailable();

}  // namespace lumora::host
