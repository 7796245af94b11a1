#pragma once

#include <webkit2/webkit2.h>

#include <expected>
#include <string>
#include <string_view>

#include "gobject_ptr.hpp"

namespace lumora::host {

// The web context whose profile (localStorage and the rest) lives in the user's XDG data
// directory, in a folder only the owner can open, so it survives restarts.
struct WebProfile {
  GObjectPtr<WebKitWebsiteDataManager> data_manager;
  GObjectPtr<WebKitWebContext> context;
};

std::expected<WebProfile, std::string> make_web_profile(std::string_view identifier);

}  // namespace lumora::host
