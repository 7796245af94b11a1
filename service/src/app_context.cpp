/*
 * Builds the service's shared AppContext from its configuration. It prepares the data directory,
 * signing secret, database, SMS outbox and media store, then the user cache, the AI call limit and
 * the background work that depend on them. A failure before the context exists is returned as a
 * message and nothing is started.
 */
#include "app_context.hpp"

#include "platform/document_reader.hpp"

#include <sys/stat.h>

#include <system_error>

#include "platform/outbox_sms_sink.hpp"
#include "platform/secret_file.hpp"
#include "services/background_work.hpp"

namespace lumora {

std::expected<std::unique_ptr<AppContext>, std::string> open_app_context(const ServiceConfig& config, Clock clock) {
  std::error_code ec;
  std::filesystem::create_directories(config.data_dir, ec);
  if (ec) return std::unexpected("无法创建数据目录 " + config.data_dir.string() + "：" + ec.message());
  ::chmod(config.data_dir.c_str(), 0700);

  // The secret file is created or read inside the directory just restricted to its owner.
  auto secret = load_or_create_secret(config.data_dir / "token-secret");
  if (!secret) return std::unexpected(secret.error());
  auto db = open_database(config);
  if (!db) return std::unexpected(db.error());

  ServiceConfig settled = config;
  // An empty reader setting falls back to this program's own executable.
  if (settled.document_reader.empty()) settled.document_reader = own_executable();
  std::unique_ptr<AppContext> ctx(new AppContext{
      std::move(settled),
      std::move(*db),
      TokenSigner(*secret),
      std::make_unique<OutboxSmsSink>(config.data_dir / kSmsOutboxFileName),
      MediaStore(config.data_dir / "media"),
      std::move(clock),
  });
  // KnownUsers receives a flag that is true only for the SQLite dialect.
  ctx->known_users = std::make_unique<KnownUsers>(ctx->db->dialect() == SqlDialect::sqlite);
  ctx->ai_calls = std::make_unique<AiCallLimit>(*ctx->db, ctx->clock, 3);
  // Background work starts last, once every member it may reach through the context is set.
  ctx->background = start_background_work(*ctx);
  return ctx;
}

std::expected<std::unique_ptr<Database>, std::string> open_database(const ServiceConfig& config) {
  // A non-empty database_url selects PostgreSQL, and the data directory then holds no database
  // file.
  if (!config.database_url.empty()) return Database::open_postgres(config.database_url);
  return Database::open(config.data_dir / "lumora.db");
}

}  // namespace lumora
