#include "services/ai_services.hpp"

#if LUMORA_HAVE_AI
#include <filesystem>
#include <iostream>
#include <mutex>

#include "ai/engine_factory.hpp"
#include "ai/offline/offline_engine.hpp"
#include "storage/records/usage_record.hpp"

#include <re2/re2.h>

namespace lumora {

AiServices& ai_services(AppContext& ctx) {
  static std::mutex guard;
  std::lock_guard lock(guard);
  if (ctx.ai) return *ctx.ai;
  auto services = std::make_shared<AiServices>();
  auto config = ai::loadAiConfig(ctx.config.data_dir, ai::processEnv, ctx.config.ai_settings);
  if (!ctx.config.config_file.empty() && ctx.config.ai_settings.contains("api_key") &&
      restrict_to_owner(ctx.config.config_file)) {
    std::cerr << "已将 " << ctx.config.config_file.string() << " 的权限收紧为仅所有者可读写" << std::endl;
  }
  if (config) {
    services->config = *config;
    // The provider key may sit in ai.json: keep that file readable by the service's owner only.
    const auto file = ctx.config.data_dir / ai::kAiConfigFileName;
    std::error_code ec;
    const auto perms = std::filesystem::status(file, ec).permissions();
    const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
    if (!ec && std::filesystem::exists(file, ec) && (perms & others) != std::filesystem::perms::none) {
      std::filesystem::permissions(file, others, std::filesystem::perm_options::remove, ec);
      if (!ec) std::cerr << "已将 " << file.string() << " 的权限收紧为仅所有者可读写" << std::endl;
    }
  } else {
    // A broken configuration must not take the whole service down; say so once and stay offline.
    std::cerr << config.error() << "，已改用离线规则引擎" << std::endl;
  }
  services->engine = ai::makeEngine(services->config);
  services->offline = std::make_shared<ai::OfflineEngine>(services->config);
  services->speech = ai::SpeechSynthesizer(services->config.speech_enabled);
  // Standard output carries only the ready line that scripts and the window read.
  std::cerr << services->config.describe() << std::endl;
  ctx.ai = std::move(services);
  return *ctx.ai;
}

ApiError ai_failure(const ai::AiError& error) {
  const int status = error.kind == ai::AiError::Kind::BadInput ? 400 : 503;
  return ApiError{status, status == 400 ? codes::bad_request : codes::unavailable, error.message, {}};
}

std::expected<Json, ApiError> charged_answer(AppContext& ctx, std::int64_t user, std::string_view source,
                                             ai::AiResult result) {
  if (!result) return std::unexpected(ai_failure(result.error()));
  record_ai_usage(ctx.db->connection(), user, source, result->tokens, ctx.now());
  return std::move(result->data);
}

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
  if (start != std::string_view::npos && text[start] == '{') {
    auto profile = Json::parse(text, nullptr, false);
    if (profile.is_object()) {
      drop_photo_members(profile);
      if (profile.contains("parsed_data")) drop_photo_members(profile["parsed_data"]);
      return profile.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
  }
  // A data address runs until the first character outside Base64.
  static const RE2 inline_picture(R"(data:image/[A-Za-z0-9.+-]+;base64,[A-Za-z0-9+/=]+)");
  std::string out(text);
  RE2::GlobalReplace(&out, inline_picture, "");
  return out;
}

}  // namespace lumora
#endif
