#pragma once
// Reading what a model wrote: models asked for a JSON object sometimes wrap it in a code fence
// or prose, and small servers often answer a free-text request in plain text.
#include <string>
#include <string_view>
#include <vector>

#include "ai/json.hpp"

namespace lumora::ai {

// The text without a surrounding code fence (```json … ```), trimmed.
std::string without_code_fence(std::string_view content);

// The first complete JSON object in the content (fences and prose around it ignored), or null.
Json first_json_object(std::string_view content);

// A free-text answer as an object: the model's JSON object when one of `keys` holds text or
// the object is all there is, otherwise {keys[0]: the plain text}. Null when there is no text.
Json free_text_reply(std::string_view content, const std::vector<std::string>& keys);

}  // namespace lumora::ai
