#include "curl_runtime.hpp"

#include <mutex>

#include <curl/curl.h>

namespace lumora::commands {

void init_curl_once() {
  static std::once_flag once;
  // Never cleaned up: worker threads may still hold handles while the process ends.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace lumora::commands
