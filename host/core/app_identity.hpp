/*
 * Holds the app's fixed identity (name, version, identifier) and the main window's size, placement
 * and style flags as default member initialisers; the string views point at literals, so every
 * value lives for the whole run.
 */
#pragma once

#include <string_view>

namespace lumora::host {

struct AppIdentity {
  std::string_view product_name = "Lumora";
  std::string_view version = "1.0.0";
  std::string_view identifier = "com.kavel.interviewassistant.desktop";
};

// The one window the host creates.
struct WindowSettings {
  std::string_view label = "main";
  std::string_view title = "Lumora";
  std::string_view entry_document = "index.html";
  int width = 1200;
  int height = 760;
  int min_width = 900;
  int min_height = 560;
  bool centred = true;
  bool resizable = true;
  bool decorated = true;
  bool visible = true;
  bool focused = true;
  bool fullscreen = false;
  bool maximized = false;
  bool zoom_shortcuts = false;
};

}  // namespace lumora::host
