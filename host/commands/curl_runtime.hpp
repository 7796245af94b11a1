#pragma once

namespace lumora::commands {

// Initialises libcurl for the process. Call once on the main thread before any
// download thread starts; later calls do nothing.
void init_curl_once();

}  // namespace lumora::commands
