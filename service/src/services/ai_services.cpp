#include "services/ai_services.hpp"

#include <filesystem>
#include <iostream>

#include "platform/config_file.hpp"
#include "storage/records/usage_record.hpp"

namespace lumora {

namespace {

// The provider key may sit in ai.json or the configuration file: keep both readable by the
// service's owner only.
void restrict_key_files(const ServiceConfig& settings) {
  if (!settings.config_file.empty() && settings.ai_settings.contains("api_key") &&
      restrict_to_owner(settings.config_file)) {
    std::cerr << "已将 " << settings.config_file.string() << " 的权限收紧为仅所有者可读写" << std::endl;
  }
}

void restrict_ai_json(const std::filesystem::path& file) {
  std::error_code ec;
  const auto perms = std::filesystem::status(file, ec).permissions();
  const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
  if (!ec && std::filesystem::exists(file, ec) && (perms & others) != std::filesystem::perms::none) {
    std::filesystem::permissions(file, others, std::filesystem::perm_options::remove, ec);
    if (!ec) std::cerr << "已将 " << file.string() << " 的权限收紧为仅所有者可读写" << std::endl;
  }
}

std::shared_ptr<const AiServices> build_ai_services(const ServiceConfig& settings) {
  if (!ai::engines_built_in()) return nullptr;
  auto services = std::make_shared<AiServices>();
  auto config = ai::loadAiConfig(settings.data_dir, ai::processEnv, settings.ai_settings);
  restrict_key_files(settings);
  if (config) {
    services->config = *config;
    restrict_ai_json(settings.data_dir / ai::kAiConfigFileName);
  } else {
    // A broken configuration must not take the whole service down; say so once and stay offline.
    std::cerr << config.error() << "，已改用离线规则引擎" << std::endl;
  }
  auto parts = ai::make_ai_parts(services->config);
  if (!parts) return nullptr;
  services->engine = std::move(parts->engine);
  services->offline = std::move(parts->offline);
  services->voice = std::move(parts->voice);
  // Standard output carries only the ready line that scripts and the window read.
  std::cerr << services->config.describe() << std::endl;
  return services;
}

}  // namespace

std::shared_ptr<const AiServices> ai_services(AppContext& ctx) {
  std::call_once(ctx.ai_built, [&ctx] { ctx.ai = build_ai_services(ctx.config); });
  return ctx.ai;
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

}  // namespace lumora
