#include "first_paint_probe.hpp"

#include <cstdio>
#include <fstream>

namespace lumora::host {

namespace {

// The page's first contentful paint (the first frame that draws text, a picture or a canvas;
// backgrounds do not count), as the engine itself records it. Sends its wall-clock time and the
// time since navigation started (the second leaves out the process start-up, whose noise hides
// the page's own cost).
constexpr char kProbeScript[] = R"((() => {
  const channel = window.webkit.messageHandlers.lumoraFirstPaint;
  new PerformanceObserver((list, observer) => {
    for (const entry of list.getEntries()) {
      if (entry.name !== 'first-contentful-paint') continue;
      observer.disconnect();
      channel.postMessage([performance.timeOrigin + entry.startTime, entry.startTime]);
    }
  }).observe({ type: 'paint', buffered: true });
})();)";

}  // namespace

FirstPaintProbe::FirstPaintProbe(WebKitUserContentManager* content, std::filesystem::path file)
    : file_(std::move(file)),
      message_(content, "script-message-received::lumoraFirstPaint", G_CALLBACK(on_message), this) {
  webkit_user_content_manager_register_script_message_handler(content, "lumoraFirstPaint");
  WebKitUserScript* script = webkit_user_script_new(kProbeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
}

void FirstPaintProbe::on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  auto* probe = static_cast<FirstPaintProbe*>(self);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (probe->written_ || !jsc_value_is_array(value)) return;
  GObjectPtr<JSCValue> painted = adopt_ref(jsc_value_object_get_property_at_index(value, 0));
  GObjectPtr<JSCValue> since_navigation = adopt_ref(jsc_value_object_get_property_at_index(value, 1));
  if (!jsc_value_is_number(painted.get()) || !jsc_value_is_number(since_navigation.get())) return;
  probe->written_ = true;
  std::ofstream out(probe->file_, std::ios::trunc);
  char text[96];
  std::snprintf(text, sizeof text, "%.3f %.3f\n", jsc_value_to_double(painted.get()),
                jsc_value_to_double(since_navigation.get()));
  out << text;
}

}  // namespace lumora::host
