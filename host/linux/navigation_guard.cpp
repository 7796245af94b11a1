#include "navigation_guard.hpp"

#include <string_view>

#include "private_origin.hpp"

namespace lumora::host {

namespace {

bool may_navigate_to(std::string_view address) {
  // These are exact matches, so "about:blank#x" is refused.
  return is_private_origin_address(address) || address == "about:blank" || address == "about:srcdoc" ||
         address.starts_with("blob:lumora://app/");
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      WebKitNavigationAction* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      // A request without a URI is refused.
      if (uri && may_navigate_to(uri)) {
        webkit_policy_decision_use(decision);
      } else {
        webkit_policy_decision_ignore(decision);
      }
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      if (!webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
      }
      // Returning FALSE hands supported responses, and any other decision type, to WebKit's
      // default handling.
      return FALSE;
  }
  return FALSE;
}

}  // namespace

NavigationGuard::NavigationGuard(WebKitWebView* view)
    : decide_policy_(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr) {}

}  // namespace lumora::host
