// Test helper for the desktop window under X.
//   info <pid>                 title, geometry and minimum size of the process's viewable
//                              top-level windows (found by _NET_WM_PID), and the screen size, as JSON;
//   close <pid>                the window manager's close request (WM_DELETE_WINDOW) to each;
//   close-window <id>          the same request to one window (such as a dialog) by its id;
//   drag <x> <y> <dx> <dy>     real pointer input (XTEST): press the primary button at x,y
//                              (screen coordinates), move by dx,dy, release;
//   double-click <x> <y>       two primary clicks at x,y.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads _NET_WM_PID as one 32-bit CARDINAL. Xlib hands format-32 data back as an array of long, so
// the value is read as unsigned long. A missing property leaves data null and gives false; the
// buffer is freed whether or not its shape matched.
bool window_pid(Display* dpy, Window w, Atom pid_atom, unsigned long& pid) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
          Success ||
      !data) {
    return false;
  }
  const bool found = count == 1 && format == 32;
  if (found) pid = *reinterpret_cast<unsigned long*>(data);
  XFree(data);
  return found;
}

// Depth-first search from w. A viewable window owned by pid is taken and its subtree skipped; any
// other window is searched through its children.
void collect(Display* dpy, Window w, Atom pid_atom, unsigned long pid, std::vector<Window>& out) {
  unsigned long owner = 0;
  XWindowAttributes attrs;
  if (window_pid(dpy, w, pid_atom, owner) && owner == pid && XGetWindowAttributes(dpy, w, &attrs) &&
      attrs.map_state == IsViewable) {
    out.push_back(w);
    return;
  }
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  // A window that has gone since it was listed fails here and ends that branch.
  if (!XQueryTree(dpy, w, &root, &parent, &children, &n)) return;
  for (unsigned int i = 0; i < n; ++i) collect(dpy, children[i], pid_atom, pid, out);
  if (children) XFree(children);
}

std::string json_text(const char* s) {
  std::string out = "\"";
  // A null string, as for a window without a title or class, gives an empty JSON string.
  for (const char* p = s; p && *p; ++p) {
    if (*p == '"' || *p == '\\') out += '\\';
    out += *p;
  }
  return out + "\"";
}

// Windows may disappear while the tree is walked (another process closing): skip them.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

}  // namespace

void pause_ms(Display* dpy, int ms) {
  // Flushing first sends the queued fake events, so the sleep really separates them at the server.
  XFlush(dpy);
  usleep(static_cast<useconds_t>(ms) * 1000);
}

int pointer(Display* dpy, int argc, char** argv) {
  const bool drag = std::strcmp(argv[1], "drag") == 0;
  // Only called for drag or double-click. A drag needs x, y, dx and dy, which is six arguments
  // with the program and verb, and a double-click needs x and y, which is four.
  if (argc != (drag ? 6 : 4)) {
    std::fprintf(stderr, "usage: drag <x> <y> <dx> <dy> | double-click <x> <y>\n");
    return 2;
  }
  const int x = std::atoi(argv[2]);
  const int y = std::atoi(argv[3]);
  // Screen -1 means the screen the pointer is on. The pointer is placed before any button goes
  // down.
  XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
  pause_ms(dpy, 100);
  if (drag) {
    const int dx = std::atoi(argv[4]);
    const int dy = std::atoi(argv[5]);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    pause_ms(dpy, 300);  // the page tells the host about the press before the pointer moves
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
      // Integer steps land exactly on the end point. With dx 25 the points run 2, 5, 7, ... 25,
      // since the last step computes dx*10/10.
      XTestFakeMotionEvent(dpy, -1, x + dx * i / kSteps, y + dy * i / kSteps, CurrentTime);
      pause_ms(dpy, 30);
    }
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
  } else {
    // Two press-release pairs, each held 20 ms, with 60 ms between them.
    for (int i = 0; i < 2; ++i) {
      XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
      pause_ms(dpy, 20);
      XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
      pause_ms(dpy, 60);
    }
  }
  // The last pause flushes the release before the display is closed.
  pause_ms(dpy, 100);
  XCloseDisplay(dpy);
  return 0;
}

// A dialog closed this way answers as if the user had dismissed it.
int close_window(Display* dpy, Window w) {
  // The WM_PROTOCOLS message carries WM_DELETE_WINDOW. With an empty event mask it goes to the
  // client that made the window, and XSync waits until the server has handled it before the
  // display closes.
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, w, False, NoEventMask, &ev);
  XSync(dpy, False);
  XCloseDisplay(dpy);
  return 0;
}

int main(int argc, char** argv) {
  // Verbs are checked in order. close-window takes a window id, drag and double-click check their
  // own argument counts, and the rest must be info or close with a pid.
  if (argc == 3 && std::strcmp(argv[1], "close-window") == 0) {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
      std::fprintf(stderr, "cannot open display\n");
      return 2;
    }
    return close_window(dpy, static_cast<Window>(std::strtoul(argv[2], nullptr, 10)));
  }
  if (argc >= 2 && (std::strcmp(argv[1], "drag") == 0 || std::strcmp(argv[1], "double-click") == 0)) {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
      std::fprintf(stderr, "cannot open display\n");
      return 2;
    }
    return pointer(dpy, argc, argv);
  }
  if (argc != 3 || (std::strcmp(argv[1], "info") != 0 && std::strcmp(argv[1], "close") != 0)) {
    std::fprintf(stderr, "usage: lumora-x11-window info|close <pid>\n");
    return 2;
  }
  const unsigned long pid = std::strtoul(argv[2], nullptr, 10);
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "cannot open display\n");
    return 2;
  }
  // Set before the walk so that a vanishing window does not end the program through Xlib's default
  // error handler.
  XSetErrorHandler(ignore_errors);
  const Window root = DefaultRootWindow(dpy);
  std::vector<Window> windows;
  collect(dpy, root, XInternAtom(dpy, "_NET_WM_PID", False), pid, windows);

  if (std::strcmp(argv[1], "close") == 0) {
    const Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    const Atom del = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    for (Window w : windows) {
      XEvent ev{};
      ev.xclient.type = ClientMessage;
      ev.xclient.window = w;
      ev.xclient.message_type = protocols;
      ev.xclient.format = 32;
      ev.xclient.data.l[0] = static_cast<long>(del);
      ev.xclient.data.l[1] = CurrentTime;
      XSendEvent(dpy, w, False, NoEventMask, &ev);
    }
    XSync(dpy, False);
    XCloseDisplay(dpy);
    std::printf("{\"closed\":%zu}\n", windows.size());
    // Exit status 1 when no window matched, so a caller can tell that nothing was closed.
    return windows.empty() ? 1 : 0;
  }

  std::printf("{\"screen\":{\"width\":%d,\"height\":%d},\"windows\":[", DisplayWidth(dpy, DefaultScreen(dpy)),
              DisplayHeight(dpy, DefaultScreen(dpy)));
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const Window w = windows[i];
    XWindowAttributes attrs{};
    XGetWindowAttributes(dpy, w, &attrs);
    int x = 0, y = 0;
    Window child;
    // Gives the origin in root coordinates, whereas attrs.x and attrs.y are relative to the
    // parent.
    XTranslateCoordinates(dpy, w, root, 0, 0, &x, &y, &child);
    XSizeHints hints{};
    long supplied = 0;
    XGetWMNormalHints(dpy, w, &hints, &supplied);
    // Minimum size is reported as 0 when the hints set none.
    const bool has_min = hints.flags & PMinSize;
    char* name = nullptr;
    XFetchName(dpy, w, &name);
    XClassHint cls{};
    XGetClassHint(dpy, w, &cls);
    std::printf(
        "%s{\"id\":%lu,\"title\":%s,\"class\":%s,\"x\":%d,\"y\":%d,\"width\":%d,\"height\":%d,"
        "\"minWidth\":%d,\"minHeight\":%d}",
        i ? "," : "", w, json_text(name).c_str(), json_text(cls.res_class).c_str(), x, y, attrs.width, attrs.height,
        has_min ? hints.min_width : 0, has_min ? hints.min_height : 0);
    // Xlib allocated these strings, and each is freed only when present.
    if (name) XFree(name);
    if (cls.res_name) XFree(cls.res_name);
    if (cls.res_class) XFree(cls.res_class);
  }
  std::printf("]}\n");
  XCloseDisplay(dpy);
  return 0;
}
