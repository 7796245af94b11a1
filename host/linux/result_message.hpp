#pragma once

// What the host and the page extension (host/linux/page_extension) say to each other when a
// command's bytes go straight into the web process, past WebKit's network process.

namespace lumora::host {

// Host -> page: "(sh)": the result's one-time ticket and the index, in the message's fd list,
// of a sealed memfd holding the bytes. The same name answers that the bytes are in place.
inline constexpr char kResultMessage[] = "lumora-result";
inline constexpr char kResultMessageFormat[] = "(sh)";
// Page -> host: the bytes were not taken (parameters: a string saying why).
inline constexpr char kResultRefused[] = "lumora-result-refused";
// The page script's reply text for a result waiting in the web process: this + ticket.
inline constexpr char kExtensionResultPrefix[] = "extension:";
// Defined on the main frame's window for the host's page script, which removes it at once.
inline constexpr char kTakeResultFunction[] = "__lumoraTakeResult";
// The memfd's name, as /proc/PID/fd shows it ("memfd:lumora-result").
inline constexpr char kResultMemfdName[] = "lumora-result";

}  // namespace lumora::host
