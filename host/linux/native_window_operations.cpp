#include "native_window_operations.hpp"

#include <utility>

namespace lumora::host {

namespace {

// A window manager that ignores the request leaves the page with a failure, not a hang.
constexpr guint kFullscreenAnswerMs = 3000;

constexpr char kEmitCloseRequested[] = "window.__LUMORA__ && window.__LUMORA__.emitCloseRequested(); true;";

// How long a page may take to take in a close request before the next one closes the window.
constexpr gint64 kCloseAnswerUs = 3 * G_USEC_PER_SEC;

}  // namespace

NativeWindowOperations::NativeWindowOperations(GtkWindow* window, WebKitWebView* view)
    : window_(window),
      view_(view),
      press_signal_(view, "button-press-event", G_CALLBACK(on_button_press), this),
      release_signal_(view, "button-release-event", G_CALLBACK(on_button_release), this),
      state_signal_(window, "window-state-event", G_CALLBACK(on_window_state), this),
      delete_signal_(window, "delete-event", G_CALLBACK(on_delete), this) {}

NativeWindowOperations::~NativeWindowOperations() {
  if (close_cancel_) g_cancellable_cancel(close_cancel_.get());
  if (fullscreen_timeout_) g_source_remove(fullscreen_timeout_);
}

// The page learns of a press only after the view has handled it, so the press the window
// should follow is remembered here.
gboolean NativeWindowOperations::on_button_press(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto& press = static_cast<NativeWindowOperations*>(self)->press_;
  if (event->type == GDK_BUTTON_PRESS) {
    press = {true, event->button, static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time};
  }
  return FALSE;
}

gboolean NativeWindowOperations::on_button_release(GtkWidget*, GdkEventButton*, gpointer self) {
  static_cast<NativeWindowOperations*>(self)->press_.down = false;
  return FALSE;
}

gboolean NativeWindowOperations::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self) {
  auto* ops = static_cast<NativeWindowOperations*>(self);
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

gboolean NativeWindowOperations::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* ops = static_cast<NativeWindowOperations*>(self);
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
void NativeWindowOperations::on_close_request_taken(GObject* view, GAsyncResult* result, gpointer self) {
  GError* error = nullptr;
  if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error)) {
    g_object_unref(value);
  }
  const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  g_clear_error(&error);
  if (cancelled) return;  // the operations object may be gone
  static_cast<NativeWindowOperations*>(self)->close_unanswered_since_us_ = 0;
}

void NativeWindowOperations::page_replaced() {
  close_subscribed_ = false;
  close_unanswered_since_us_ = 0;
  press_.down = false;
}

bool NativeWindowOperations::start_dragging() {
  if (!press_.down || press_.button != GDK_BUTTON_PRIMARY) return false;
  press_.down = false;  // the window manager takes the pointer; no release reaches the view
  gtk_window_begin_move_drag(window_, static_cast<gint>(press_.button), press_.root_x, press_.root_y, press_.time);
  return true;
}

void NativeWindowOperations::toggle_maximize() {
  if (maximized_) {
    gtk_window_unmaximize(window_);
  } else {
    gtk_window_maximize(window_);
  }
}

void NativeWindowOperations::request_close() { gtk_window_close(window_); }

void NativeWindowOperations::destroy() { gtk_widget_destroy(GTK_WIDGET(window_)); }

void NativeWindowOperations::set_fullscreen(bool on, Settled done) {
  // Compared with the newest request, not the window's state: "on" then quickly "off" must
  // end windowed although the window has not yet become full screen.
  if (on == requested_fullscreen_ && on == fullscreen_ && pending_fullscreen_.empty()) {
    done(true);
    return;
  }
  requested_fullscreen_ = on;
  pending_fullscreen_.push_back(std::move(done));
  ask_window_for_fullscreen(on);
  if (fullscreen_timeout_) g_source_remove(fullscreen_timeout_);
  fullscreen_timeout_ = g_timeout_add(kFullscreenAnswerMs, on_fullscreen_timeout, this);
}

void NativeWindowOperations::ask_window_for_fullscreen(bool on) {
  if (on) {
    gtk_window_fullscreen(window_);
  } else {
    gtk_window_unfullscreen(window_);
  }
}

gboolean NativeWindowOperations::on_fullscreen_timeout(gpointer self) {
  auto* ops = static_cast<NativeWindowOperations*>(self);
  ops->fullscreen_timeout_ = 0;
  ops->settle_fullscreen(true);
  return G_SOURCE_REMOVE;
}

void NativeWindowOperations::settle_fullscreen(bool timed_out) {
  if (pending_fullscreen_.empty()) return;
  // Every waiting request shares the newest request's outcome. A window manager that
  // coalesced "on, off" into nothing reports no change: the time-out then finds the window
  // where it was asked to be.
  const bool reached = fullscreen_ == requested_fullscreen_;
  if (!reached && !timed_out) return;
  if (!reached) requested_fullscreen_ = fullscreen_;  // the request failed: the window's state stands
  std::vector<Settled> waiting;
  waiting.swap(pending_fullscreen_);
  if (fullscreen_timeout_) {
    g_source_remove(fullscreen_timeout_);
    fullscreen_timeout_ = 0;
  }
  for (auto& done : waiting) done(reached);
}

}  // namespace lumora::host
