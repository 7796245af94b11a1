/*
 * Finds which user owns a TCP socket listening on a port by reading the kernel's socket tables as
 * text. fields_of splits each row into space-separated fields, and port_of reads the hexadecimal
 * port after the last colon of the local address. listener_uid_in walks the rows and keeps only
 * listening ones on the port. listening_socket_owner reads the IPv4 table and then the IPv6 one,
 * returns a foreign owner as soon as one appears, and returns the caller's own uid only when no
 * other user listens.
 */
#include "listening_socket_owner.hpp"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lumora::host {

namespace {

// Compared with the state column, the fourth field, of each row.
constexpr std::string_view kListenState = "0A";

// Runs of spaces count as one separator and leading spaces are skipped, so the column-aligned rows
// yield their fields in order; a line of only spaces yields none.
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    const auto start = line.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const auto end = line.find(' ', start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    at = end == std::string_view::npos ? line.size() : end;
  }
  return fields;
}

// "0100007F:223D" -> 0x223D
std::optional<std::uint16_t> port_of(std::string_view address) {
  // Anything other than hex digits after the last colon, or a value above 16 bits, gives nothing:
  // "X:1FFFF" parses to 0x1FFFF, which is over 0xFFFF and so is rejected.
  const auto colon = address.rfind(':');
  if (colon == std::string_view::npos) return std::nullopt;
  unsigned value = 0;
  const auto digits = address.substr(colon + 1);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (ec != std::errc() || end != digits.data() + digits.size() || value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// The whole table at once; nothing when the file cannot be opened.
std::optional<std::string> whole_file(const char* path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::optional<uid_t> listener_uid_in(std::string_view table, std::uint16_t port, uid_t self) {
  std::optional<uid_t> found;
  // A table without any newline has only the header, so no rows are examined.
  std::size_t at = table.find('\n');  // the first line names the columns
  while (at != std::string_view::npos && at + 1 < table.size()) {
    const auto next = table.find('\n', at + 1);
    const auto line = table.substr(at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1);
    at = next;
    // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode
    const auto fields = fields_of(line);
    // Rows too short to hold the uid column (index 7), rows not listening, and rows on other ports
    // are skipped.
    if (fields.size() < 8 || fields[3] != kListenState || port_of(fields[1]) != port) continue;
    unsigned long uid = 0;
    auto [end, ec] = std::from_chars(fields[7].data(), fields[7].data() + fields[7].size(), uid);
    if (ec != std::errc() || end != fields[7].data() + fields[7].size()) continue;
    // A foreign uid ends the scan at once, but the caller's own uid is only remembered, so a later
    // foreign row in the same table still wins.
    if (static_cast<uid_t>(uid) != self) return static_cast<uid_t>(uid);
    found = static_cast<uid_t>(uid);
  }
  return found;
}

std::optional<uid_t> listening_socket_owner(std::uint16_t port) {
  const uid_t self = ::geteuid();
  std::optional<uid_t> owner;
  // A table that cannot be read, such as tcp6 without IPv6, is skipped rather than treated as a
  // failure.
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    const auto text = whole_file(table);
    if (!text) continue;
    const auto uid = listener_uid_in(*text, port, self);
    if (uid && *uid != self) return uid;
    if (uid) owner = uid;
  }
  return owner;
}

}  // namespace lumora::host
