#include "picked_files.hpp"

#include <cstdint>

namespace lumora::commands {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence at the start of `text` (RFC 3629: no
// overlong forms, no surrogates, nothing above U+10FFFF), or 0 if there is none.
std::size_t sequence_length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint8_t low = 0x80, high = 0xBF;  // bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::string page_text_for_path(const std::filesystem::path& path) {
  std::string_view raw = path.native();
  std::string text;
  text.reserve(raw.size());
  while (!raw.empty()) {
    const std::size_t length = sequence_length(raw);
    if (length == 0) {
      text.append(kReplacement);
      raw.remove_prefix(1);
    } else {
      text.append(raw.substr(0, length));
      raw.remove_prefix(length);
    }
  }
  return text;
}

std::string PickedFiles::remember(const std::filesystem::path& path) {
  std::string text = page_text_for_path(path);
  // Two names that differ only in their invalid bytes share one text: the
  // later pick is what the user just chose.
  paths_.insert_or_assign(text, path);
  return text;
}

std::optional<std::filesystem::path> PickedFiles::find(std::string_view page_text) const {
  const auto found = paths_.find(page_text);
  if (found == paths_.end()) return std::nullopt;
  return found->second;
}

}  // namespace lumora::commands
