#pragma once

#include <functional>

namespace lumora::host {

// The window operations a page may ask for, as a back end carries them out. Where close
// requests go: to the page while it has subscribed (the window stays until the page destroys
// it), otherwise the window closes at once.
class WindowOperations {
 public:
  using Settled = std::function<void(bool reached)>;

  virtual ~WindowOperations() = default;

  // Lets the window manager move the window with the primary button the page is handling;
  // false when that button is not down.
  virtual bool start_dragging() = 0;
  virtual void toggle_maximize() = 0;
  // A close request like the title-bar button's.
  virtual void request_close() = 0;
  virtual void destroy() = 0;
  // `done` runs once the window has reached the newest requested state (at once when it already
  // is there), or with false when the window does not follow in time. An earlier request
  // overtaken by a newer one shares the newer one's outcome.
  virtual void set_fullscreen(bool on, Settled done) = 0;
  virtual void listen_close_requests(bool on) = 0;
};

}  // namespace lumora::host
