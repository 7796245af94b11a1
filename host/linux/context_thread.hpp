#pragma once

#include <expected>
#include <functional>
#include <string>

namespace lumora::host {

// Runs `work` on a new thread with an 8 MiB stack and waits for it. Fails only when the
// thread cannot be created; the text then carries the system's error.
std::expected<void, std::string> run_on_large_stack_thread(std::function<void()> work);

}  // namespace lumora::host
