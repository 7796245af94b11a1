#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>

#include "gobject_ptr.hpp"

namespace lumora::host {

// For the start-up benchmark: writes the wall-clock time (milliseconds since the epoch) of the
// page's first contentful paint to a file, and that paint's time since navigation started.
class FirstPaintProbe {
 public:
  FirstPaintProbe(WebKitUserContentManager* content, std::filesystem::path file);

 private:
  static void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);

  std::filesystem::path file_;
  bool written_ = false;
  SignalConnection message_;
};

}  // namespace lumora::host
