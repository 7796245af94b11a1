#include "window_operations_linux.hpp"

namespace lumora::host {

namespace {

// A window manager that ignores the request leaves the page with a failure, not a hang.
constexpr guint kFullscreenAnswerMs = 3000;

constexpr char kEmitCloseRequested[] = "window.__LUMORA__ && window.__LUMORA__.emitCloseRequested();";

}  // namespace

WindowOperations::WindowOperations(GtkWindow* window, WebKitWebView* view)
    : window_(window),
      view_(view),
      press_signal_(view, "button-press-event", G_CALLBACK(on_button_press), this),
      release_signal_(view, "button-release-event", G_CALLBACK(on_button_release), this),
      state_signal_(window, "window-state-event", G_CALLBACK(on_window_state), this),
      delete_signal_(window, "delete-event", G_CALLBACK(on_delete), this) {}

WindowOperations::~WindowOperations() {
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
  ops->settle_fullscreen(false);
  return FALSE;
}

gboolean WindowOperations::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* ops = static_cast<WindowOperations*>(self);
  if (!ops->close_subscribed_) return FALSE;  // nobody listens: close at once
  webkit_web_view_evaluate_javascript(ops->view_, kEmitCloseRequested, -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
  return TRUE;  // the page decides, and destroys the window when it wants to
}

void WindowOperations::page_replaced() {
  close_subscribed_ = false;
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
  if (fullscreen_ == on) {
    reply->value(nullptr);
    return;
  }
  pending_fullscreen_.push_back({on, std::move(reply)});
  if (on) {
    gtk_window_fullscreen(window_);
  } else {
    gtk_window_unfullscreen(window_);
  }
  if (fullscreen_timeout_) g_source_remove(fullscreen_timeout_);
  fullscreen_timeout_ = g_timeout_add(kFullscreenAnswerMs, on_fullscreen_timeout, this);
}

gboolean WindowOperations::on_fullscreen_timeout(gpointer self) {
  auto* ops = static_cast<WindowOperations*>(self);
  ops->fullscreen_timeout_ = 0;
  ops->settle_fullscreen(true);
  return G_SOURCE_REMOVE;
}

void WindowOperations::settle_fullscreen(bool timed_out) {
  std::vector<PendingFullscreen> waiting;
  for (auto& pending : pending_fullscreen_) {
    if (pending.target == fullscreen_) {
      pending.reply->value(nullptr);
    } else if (timed_out) {
      pending.reply->failure("窗口没有响应全屏切换");
    } else {
      waiting.push_back(std::move(pending));
    }
  }
  pending_fullscreen_ = std::move(waiting);
  if (pending_fullscreen_.empty() && fullscreen_timeout_) {
    g_source_remove(fullscreen_timeout_);
    fullscreen_timeout_ = 0;
  }
}

}  // namespace lumora::host
