/*
 * Strips resume photos from AI inputs, either by erasing the avatar and resume_photo_url members
 * of a JSON profile or by cutting inline base64 image addresses out of plain text.
 */
#include "services/ai_inputs.hpp"

#include <re2/re2.h>

namespace lumora {

namespace {

void drop_photo_members(Json& profile) {
  if (!profile.is_object()) return;
  profile.erase("avatar");
  profile.erase("resume_photo_url");
}

}  // namespace

std::optional<Json> photo_free_resume(std::optional<Json> resume) {
  if (resume && resume->is_object() && resume->contains("parsed_data")) drop_photo_members((*resume)["parsed_data"]);
  return resume;
}

std::string photo_free_text(std::string_view text) {
  const auto start = text.find_first_not_of(" \t\r\n");
  // Text starting with '{' that parses to an object is cleaned as JSON and re-serialized with
  // invalid UTF-8 replaced; anything else falls through to the pattern.
  if (start != std::string_view::npos && text[start] == '{') {
    auto profile = Json::parse(text, nullptr, false);
    if (profile.is_object()) {
      drop_photo_members(profile);
      if (profile.contains("parsed_data")) drop_photo_members(profile["parsed_data"]);
      return profile.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
  }
  // A data address runs until the first character outside Base64.
  static const RE2 kInlinePicture(R"(data:image/[A-Za-z0-9.+-]+;base64,[A-Za-z0-9+/=]+)");
  std::string out(text);
  RE2::GlobalReplace(&out, kInlinePicture, "");
  return out;
}

}  // namespace lumora
