#pragma once
// The resume photo never reaches an AI prompt: these take it out of what the services hand the
// engine.
#include <optional>
#include <string>
#include <string_view>

#include "http/api_error.hpp"

namespace lumora {

// A resume record without `avatar`/`resume_photo_url` in its profile; nothing stays nothing.
std::optional<Json> photo_free_resume(std::optional<Json> resume);
// Resume text without the photo: a profile sent as JSON text loses those members, and any picture
// written inline as a data address is cut out.
std::string photo_free_text(std::string_view text);

}  // namespace lumora
