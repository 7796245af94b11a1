#pragma once
// The AI engine and the interviewer's voice as the routes use them, set up from
// `ai.json` in the data directory and the LUMORA_AI_* / LUMORA_ASR_* variables.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app_context.hpp"
#include "http/api_error.hpp"

#if LUMORA_HAVE_AI
#include "ai/ai_config.hpp"
#include "ai/ai_engine.hpp"
#include "ai/speech/speech_synthesizer.hpp"

namespace lumora {

struct AiServices {
  ai::AiConfig config;
  std::shared_ptr<const ai::AiEngine> engine;
  // Reviews fall back to it when the provider fails, so no interview stays unreviewed.
  std::shared_ptr<const ai::AiEngine> offline;
  ai::SpeechSynthesizer speech{true};
};

// Created on first use; later calls give the same services.
AiServices& ai_services(AppContext& ctx);

// An engine failure as the client's envelope: the engine's Chinese text, HTTP 503.
ApiError ai_failure(const ai::AiError& error);

// The answer of a finished engine call, its tokens charged to the user under `source`;
// a failed call charges nothing and becomes the envelope of ai_failure.
std::expected<Json, ApiError> charged_answer(AppContext& ctx, std::int64_t user, std::string_view source,
                                             ai::AiResult result);

// The resume photo never reaches an AI prompt: these take it out of what the routes hand the engine.
// A resume record without `avatar`/`resume_photo_url` in its profile; nothing stays nothing.
std::optional<Json> photo_free_resume(std::optional<Json> resume);
// Resume text without the photo: a profile sent as JSON text loses those members, and any picture
// written inline as a data address is cut out.
std::string photo_free_text(std::string_view text);

}  // namespace lumora
#endif
