/*
 * Turns WebKit's hardware acceleration off when /dev/dri holds no renderD* node; otherwise the
 * settings are left untouched.
 */
#include "rendering_policy.hpp"

#include <filesystem>
#include <system_error>

namespace lumora::host {

namespace {

bool has_gpu_render_node() {
  // A missing or unreadable /dev/dri gives an empty iteration, so acceleration is turned off.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

}  // namespace

void choose_rendering_policy(WebKitSettings* settings) {
  if (!has_gpu_render_node()) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
}

}  // namespace lumora::host
