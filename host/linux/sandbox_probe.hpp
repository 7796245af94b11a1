#pragma once

#include <optional>
#include <string>

namespace lumora::host {

// Whether WebKit's web process sandbox (bubblewrap with new namespaces) can start on this
// system; otherwise why not. Some systems forbid unprivileged namespaces, and there a
// sandboxed web process cannot start at all.
// The first call waits for the check (begun by begin_web_sandbox_probe, or here).
std::optional<std::string> web_sandbox_unavailable();

// Starts the check on a thread of its own, so that it overlaps the rest of start-up.
void begin_web_sandbox_probe();

}  // namespace lumora::host
