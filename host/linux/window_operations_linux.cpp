#include "window_operations_linux.hpp"

namespace lumora::host {

namespace {

// A window manager that ignores the request leaves the page with a failure, not a hang.
constexpr guint kFullscreenAnswerMs = 3000;

constexpr char kEmitCloseRequested[] = "window.__LUMORA__ && window.__LUMORA__.emitCloseRequested(); true;";

// How long a page may take to take in a close request before the next one closes the window.
constexpr gint64 kCloseAnswerUs = 3 * G_USEC_PER_SEC;

}  // namespace

WindowOperations::WindowOperations(GtkWindow* window, WebKitWebView* view)
    : window_(window),
      view_(view),
      press_signal_(view, "button-press-event", G_CALLBACK(on_button_press), this),
      release_signal_(view, "button-release-event", G_CALLBACK(on_button_release), this),
      state_signal_(window, "window-state-event", G_CALLBACK(on_window_state), this),
      delete_signal_(window, "delete-event", G_CALLBACK(on_delete), this) {}

WindowOperations::~WindowOperations() {
  if (close_cancel_) g_cancellable_cancel(close_cancel_.get());
  if (fullscreen_timeout_) g_source_remove(fullscreen_timeout_);
}

// The page learns of a press only after the view has handled it, so the press the window
// should follow is remembered here.
gboolean WindowOperations::on_button_press(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto& press = static_cast<WindowOperations*>(self)->press_;
  if (event->type == GDK_BUTTON_PRESS) {
    press = {true, event->button, static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time};
  }
  return FALSE;
}

gboolean WindowOperations::on_button_release(GtkWidget*, GdkEventButton*, gpointer self) {
  static_cast<WindowOperations*>(self)->press_.down = false;
  return FALSE;
}

gboolean WindowOperations::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* ops = static_cast<WindowOperations*>(self);
  ops->fullscreen_ = event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN;
  ops->maximized_ = event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED;
  if ((event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) && !ops->pending_fullscreen_.empty() &&
      ops->fullscreen_ != ops->requested_fullscreen_) {
    // An earlier request arrived after the newest one was sent: ask again for the newest.
    ops->ask_window_for_fullscreen(ops->requested_fullscreen_);
  }
  ops->settle_fullscreen(false);
  return FALSE;
}

gboolean WindowOperations::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* ops = static_cast<WindowOperations*>(self);
  if (!ops->close_subscribed_) return FALSE;  // nobody listens: close at once
  const gint64 now = g_get_monotonic_time();
  if (ops->close_unanswered_since_us_ != 0) {
    // The page has not taken in the last request: a hung page must not keep the window.
    return now - ops->close_unanswered_since_us_ >= kCloseAnswerUs ? FALSE : TRUE;
  }
  ops->close_unanswered_since_us_ = now;
  if (!ops->close_cancel_) ops->close_cancel_ = adopt_ref(g_cancellable_new());
  webkit_web_view_evaluate_javascript(ops->view_, kEmitCloseRequested, -1, nullptr, nullptr, ops->close_cancel_.get(),
                                      on_close_request_taken, ops);
  return TRUE;  // the page decides, and destroys the window when it wants to
}

// The page ran its close handlers (or its process died): it has answered.
void WindowOperations::on_close_request_taken(GObject* view, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error)) {
    g_object_unref(value);
  }
  const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  g_clear_error(&error);
  if (cancelled) return;  // the operations object may be gone
  static_cast<WindowOperations*>(self)->close_unanswered_since_us_ = 0;
}

void WindowOperations::page_replaced() {
  close_subscribed_ = false;
  close_unanswered_since_us_ = 0;
  press_.down = false;
}

void WindowOperations::start_dragging(SharedReply reply) {
  if (!press_.down || press_.button != GDK_BUTTON_PRIMARY) {
    reply->failure("无法拖动窗口：鼠标左键没有按下");
    return;
  }
  press_.down = false;  // the window manager takes the pointer; no release reaches the view
  gtk_window_begin_move_drag(window_, static_cast<gint>(press_.button), press_.root_x, press_.root_y, press_.time);
  reply->value(nullptr);
}

void WindowOperations::toggle_maximize(SharedReply reply) {
  if (maximized_) {
    gtk_window_unmaximize(window_);
  } else {
    gtk_window_maximize(window_);
  }
  reply->value(nullptr);
}

void WindowOperations::request_close(SharedReply reply) {
  reply->value(nullptr);
  gtk_window_close(window_);  // a close request like the title-bar button's
}

void WindowOperations::destroy(SharedReply reply) {
  reply->value(nullptr);
  gtk_widget_destroy(GTK_WIDGET(window_));
}

void WindowOperations::set_fullscreen(bool on, SharedReply reply) {
  // Compared with the newest request, not the window's state: "on" then quickly "off" must
  // end windowed although the window has not yet become full screen.
  if (on == requested_fullscreen_ && on == fullscreen_ && pending_fullscreen_.empty()) {
    reply->value(nullptr);
    return;
  }
  requested_fullscreen_ = on;
  pending_fullscreen_.push_back(std::move(reply));
  ask_window_for_fullscreen(on);
  if (fullscreen_timeout_) g_source_remove(fullscreen_timeout_);
  fullscreen_timeout_ = g_timeout_add(kFullscreenAnswerMs, on_fullscreen_timeout, this);
}

void WindowOperations::ask_window_for_fullscreen(bool on) {
  if (on) {
    gtk_window_fullscreen(window_);
  } else {
    gtk_window_unfullscreen(window_);
  }
}

gboolean WindowOperations::on_fullscreen_timeout(gpointer self) {
  auto* ops = static_cast<WindowOperations*>(self);
  ops->fullscreen_timeout_ = 0;
  ops->settle_fullscreen(true);
  return G_SOURCE_REMOVE;
}

void WindowOperations::settle_fullscreen(bool timed_out) {
  if (pending_fullscreen_.empty()) return;
  // Every waiting request shares the newest request's outcome. A window manager that
  // coalesced "on, off" into nothing reports no change: the time-out then finds the window
  // where it was asked to be.
  if (fullscreen_ == requested_fullscreen_) {
    for (auto& reply : pending_fullscreen_) reply->value(nullptr);
  } else if (timed_out) {
    for (auto& reply : pending_fullscreen_) reply->failure("窗口没有响应全屏切换");
    requested_fullscreen_ = fullscreen_;  // the request failed: the window's state stands
  } else {
    return;
  }
  pending_fullscreen_.clear();
  if (fullscreen_timeout_) {
    g_source_remove(fullscreen_timeout_);
    fullscreen_timeout_ = 0;
  }
}

}  // namespace lumora::host
