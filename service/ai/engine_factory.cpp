#include "ai/engine_factory.hpp"

#include "ai/offline/offline_engine.hpp"
#include "ai/openai/openai_engine.hpp"
#include "ai/openai/provider_client.hpp"

namespace lumora::ai {

std::shared_ptr<const AiEngine> make_engine(const AiConfig& config) {
  init_provider_http();
  if (config.chat.configured()) return std::make_shared<OpenAiEngine>(config);
  return std::make_shared<OfflineEngine>(config);
}

}  // namespace lumora::ai
