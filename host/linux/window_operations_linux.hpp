#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <vector>

#include "bridge_reply_linux.hpp"
#include "gobject_ptr_linux.hpp"

namespace lumora::host {

// The window operations a page may ask for, and where close requests go: to the page while
// it has subscribed (the window stays until the page destroys it), otherwise the window
// closes at once.
class WindowOperations {
 public:
  WindowOperations(GtkWindow* window, WebKitWebView* view);
  ~WindowOperations();
  WindowOperations(const WindowOperations&) = delete;
  WindowOperations& operator=(const WindowOperations&) = delete;

  void start_dragging(SharedReply reply);
  void toggle_maximize(SharedReply reply);
  void request_close(SharedReply reply);
  void destroy(SharedReply reply);
  // Answers once the window's state has changed (or at once when it already is so).
  void set_fullscreen(bool on, SharedReply reply);
  void listen_close_requests(bool on) { close_subscribed_ = on; }
  // A new document replaced the page: its subscriptions ended with it.
  void page_replaced();

 private:
  struct PendingFullscreen {
    bool target;
    SharedReply reply;
  };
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
  static gboolean on_fullscreen_timeout(gpointer self);
  void settle_fullscreen(bool timed_out);

  GtkWindow* window_;
  WebKitWebView* view_;
  bool close_subscribed_ = false;
  bool fullscreen_ = false;
  bool maximized_ = false;
  Press press_;
  std::vector<PendingFullscreen> pending_fullscreen_;
  guint fullscreen_timeout_ = 0;
  SignalConnection press_signal_;
  SignalConnection release_signal_;
  SignalConnection state_signal_;
  SignalConnection delete_signal_;
};

}  // namespace lumora::host
