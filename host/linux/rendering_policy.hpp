#pragma once

#include <webkit2/webkit2.h>

namespace lumora::host {

// Without a GPU render node, WebKit's accelerated compositing runs on a software GL renderer,
// which measured both slower to first paint and larger than its non-composited path; there the
// view does without it. With a GPU, WebKit's default stays.
void choose_rendering_policy(WebKitSettings* settings);

}  // namespace lumora::host
