#pragma once

namespace lumora::host {

// Reserves an alternate signal stack for the calling thread and reports a stack overflow
// (a fault in the guard page below the stack) on standard error before aborting.
void install_stack_overflow_report();

}  // namespace lumora::host
