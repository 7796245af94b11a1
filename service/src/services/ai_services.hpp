#pragma once
// The AI engine and the interviewer's voice as the services use them, set up once from
// `ai.json` in the data directory and the LUMORA_AI_* / LUMORA_ASR_* variables.
#include <cstdint>
#include <expected>
#include <memory>
#include <string_view>

#include "ai/ai_config.hpp"
#include "ai/ai_engine.hpp"
#include "ai/engine_factory.hpp"
#include "app_context.hpp"
#include "http/api_error.hpp"

namespace lumora {

struct AiServices {
  ai::AiConfig config;
  std::shared_ptr<const ai::AiEngine> engine;
  // Reviews fall back to it when the provider fails, so no interview stays unreviewed.
  std::shared_ptr<const ai::AiEngine> offline;
  std::shared_ptr<const ai::Voice> voice;
};

// Built once for the context: the service does it as it starts (an in-process service on first
// use); later calls give the same services. Null when this build has no AI engines.
std::shared_ptr<const AiServices> ai_services(AppContext& ctx);

// An engine failure as the client's envelope: the engine's Chinese text, HTTP 503.
ApiError ai_failure(const ai::AiError& error);

// The answer of a finished engine call, its tokens charged to the user under `source`;
// a failed call charges nothing and becomes the envelope of ai_failure.
std::expected<Json, ApiError> charged_answer(AppContext& ctx, std::int64_t user, std::string_view source,
                                             ai::AiResult result);

}  // namespace lumora
