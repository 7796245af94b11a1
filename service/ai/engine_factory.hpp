#pragma once
// Picks the engine the configuration asks for: the OpenAI-compatible one when
// a provider address is set, the offline rules otherwise.
#include "ai/ai_config.hpp"
#include "ai/ai_engine.hpp"

#include <memory>

namespace lumora::ai {

std::shared_ptr<const AiEngine> make_engine(const AiConfig& config);

}  // namespace lumora::ai
