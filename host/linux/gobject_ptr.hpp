#pragma once

#include <glib-object.h>

#include <memory>
#include <utility>

namespace lumora::host {

// Owns one reference to a GObject.
template <class T>
struct GObjectUnref {
  void operator()(T* object) const {
    if (object) g_object_unref(object);
  }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

// Takes over a reference the caller already owns (a "transfer full" return value).
template <class T>
GObjectPtr<T> adopt_ref(T* object) {
  return GObjectPtr<T>(object);
}

// Adds a reference of our own (for "transfer none" values we keep).
template <class T>
GObjectPtr<T> add_ref(T* object) {
  if (object) g_object_ref(object);
  return GObjectPtr<T>(object);
}

// One signal handler, disconnected when this goes away unless the instance already died.
class SignalConnection {
 public:
  SignalConnection() = default;
  SignalConnection(gpointer instance, const char* signal, GCallback callback, gpointer data,
                   GConnectFlags flags = GConnectFlags(0))
      : instance_(G_OBJECT(instance)), id_(g_signal_connect_data(instance, signal, callback, data, nullptr, flags)) {
    g_object_add_weak_pointer(instance_, reinterpret_cast<gpointer*>(&instance_));
  }
  SignalConnection(SignalConnection&& other) noexcept { *this = std::move(other); }
  SignalConnection& operator=(SignalConnection&& other) noexcept {
    if (this != &other) {
      reset();
      instance_ = other.instance_;
      id_ = other.id_;
      if (instance_) {
        g_object_remove_weak_pointer(instance_, reinterpret_cast<gpointer*>(&other.instance_));
        g_object_add_weak_pointer(instance_, reinterpret_cast<gpointer*>(&instance_));
      }
      other.instance_ = nullptr;
      other.id_ = 0;
    }
    return *this;
  }
  SignalConnection(const SignalConnection&) = delete;
  SignalConnection& operator=(const SignalConnection&) = delete;
  ~SignalConnection() { reset(); }

  void reset() {
    if (instance_) {
      g_object_remove_weak_pointer(instance_, reinterpret_cast<gpointer*>(&instance_));
      if (id_ && g_signal_handler_is_connected(instance_, id_)) g_signal_handler_disconnect(instance_, id_);
    }
    instance_ = nullptr;
    id_ = 0;
  }

 private:
  GObject* instance_ = nullptr;
  gulong id_ = 0;
};

// Owns a g_malloc'ed block (strings from GLib calls marked "transfer full").
struct GFreeDeleter {
  void operator()(void* block) const { g_free(block); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

}  // namespace lumora::host
