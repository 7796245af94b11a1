#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <vector>

#include "gobject_ptr.hpp"
#include "window_operations.hpp"

namespace lumora::host {

// The window operations on the GTK window that holds the view. A page that has not even taken
// a close request in within a few seconds (hung) loses the say: the next close request closes
// the window.
class NativeWindowOperations final : public WindowOperations {
 public:
  NativeWindowOperations(GtkWindow* window, WebKitWebView* view);
  ~NativeWindowOperations() override;
  NativeWindowOperations(const NativeWindowOperations&) = delete;
  NativeWindowOperations& operator=(const NativeWindowOperations&) = delete;

  bool start_dragging() override;
  void toggle_maximize() override;
  void request_close() override;
  void destroy() override;
  void set_fullscreen(bool on, Settled done) override;
  void listen_close_requests(bool on) override { close_subscribed_ = on; }
  // A new document replaced the page, or its process died: its subscriptions ended with it.
  void page_replaced();

 private:
  struct Press {
    bool down = false;
    guint button = 0;
    gint root_x = 0;
    gint root_y = 0;
    guint32 time = 0;
  };

  static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_button_release(GtkWidget*, GdkEventButton* event, gpointer self);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_close_request_taken(GObject* view, GAsyncResult* result, gpointer self);
  static gboolean on_fullscreen_timeout(gpointer self);
  void ask_window_for_fullscreen(bool on);
  void settle_fullscreen(bool timed_out);

  GtkWindow* window_;
  WebKitWebView* view_;
  bool close_subscribed_ = false;
  // When the page was handed a close request it has not yet taken in; 0 when none.
  gint64 close_unanswered_since_us_ = 0;
  GObjectPtr<GCancellable> close_cancel_;
  bool fullscreen_ = false;            // as the window manager last reported
  bool requested_fullscreen_ = false;  // the newest request
  bool maximized_ = false;
  Press press_;
  std::vector<Settled> pending_fullscreen_;
  guint fullscreen_timeout_ = 0;
  SignalConnection press_signal_;
  SignalConnection release_signal_;
  SignalConnection state_signal_;
  SignalConnection delete_signal_;
};

}  // namespace lumora::host
