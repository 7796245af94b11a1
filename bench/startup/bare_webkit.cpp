// The baseline of the start-up benchmark: the least a WebKitGTK program does to show a page in
// a 1200 x 760 window. Reports its first paint like the host's test build does.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <memory>

#include "first_paint_probe.hpp"

int main() {
  gtk_init(nullptr, nullptr);
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  std::unique_ptr<lumora::host::FirstPaintProbe> probe;
  if (const char* file = std::getenv("LUMORA_TEST_FIRST_PAINT_FILE")) {
    probe = std::make_unique<lumora::host::FirstPaintProbe>(content, file);
  }
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 760);
  GtkWidget* view = webkit_web_view_new_with_user_content_manager(content);
  // The host draws without compositing on machines without a GPU render node; this lets the
  // baseline run on the same rendering policy.
  if (const char* policy = std::getenv("LUMORA_BENCH_NO_COMPOSITING"); policy && *policy == '1') {
    WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view),
                            "<!doctype html><html><head><meta charset=\"utf-8\"><title>bare</title></head>"
                            "<body><h1>Hello</h1><p>A trivial page.</p></body></html>",
                            "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  probe.reset();
  g_object_unref(content);
  return 0;
}
