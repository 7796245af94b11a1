#pragma once

#include <webkit2/webkit2.h>

#include "gobject_ptr.hpp"

namespace lumora::host {

// Camera and microphone (and the device list that goes with them) are allowed for pages of
// the private origin only; every other permission request is denied.
class MediaPermission {
 public:
  explicit MediaPermission(WebKitWebView* view);

 private:
  SignalConnection permission_request_;
};

}  // namespace lumora::host
