/*
 * Runs a piece of work on a new pthread that has an 8 MiB stack and blocks until it ends, so the
 * caller continues only after the work has returned.
 */
#include "context_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <string>

namespace lumora::host {

namespace {

constexpr std::size_t kStackBytes = 8 * 1024 * 1024;

void* run(void* arg) {
  (*static_cast<std::function<void()>*>(arg))();
  return nullptr;
}

}  // namespace

std::expected<void, std::string> run_on_large_stack_thread(std::function<void()> work) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  int error = pthread_attr_setstacksize(&attr, kStackBytes);
  pthread_t thread{};
  // The thread gets the address of the local `work`; it stays valid because this function joins
  // the thread before it returns.
  if (error == 0) error = pthread_create(&thread, &attr, run, &work);
  // The attributes are destroyed on the failure path and the success path alike, before the error
  // is checked.
  pthread_attr_destroy(&attr);
  if (error != 0) {
    return std::unexpected("unable to create thread with 8MiB stack: " + std::string(std::strerror(error)) +
                           " (os error " + std::to_string(error) + ")");
  }
  pthread_join(thread, nullptr);
  return {};
}

}  // namespace lumora::host
