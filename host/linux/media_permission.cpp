/*
 * Handles each permission request from the view. Camera, microphone and device-listing requests
 * are allowed only while the page is on the private origin, and every other request is denied.
 */
#include "media_permission.hpp"

#include "private_origin.hpp"

namespace lumora::host {

namespace {

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
  const char* page = webkit_web_view_get_uri(view);
  const bool media =
      WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request) || WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request);
  if (media && page && is_private_origin_address(page)) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  // TRUE marks the request as handled, so WebKit's default handling does not run.
  return TRUE;
}

}  // namespace

MediaPermission::MediaPermission(WebKitWebView* view)
    : permission_request_(view, "permission-request", G_CALLBACK(on_permission_request), nullptr) {}

}  // namespace lumora::host
