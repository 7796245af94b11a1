#pragma once

#include <webkit2/webkit2.h>

#include "gobject_ptr.hpp"

namespace lumora::host {

// Keeps the window on the private origin: other navigations and new windows are cancelled
// (outside links reach the system handler through the link script instead), and responses
// the view cannot show are not turned into downloads.
class NavigationGuard {
 public:
  explicit NavigationGuard(WebKitWebView* view);

 private:
  SignalConnection decide_policy_;
};

}  // namespace lumora::host
