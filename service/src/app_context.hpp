#pragma once
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <string>

#include "http/ai_call_limit.hpp"
#include "platform/background_tasks.hpp"
#include "platform/clock.hpp"
#include "platform/service_config.hpp"
#include "platform/sms_sink.hpp"
#include "platform/token_signer.hpp"
#include "services/held_work.hpp"
#include "storage/database.hpp"
#include "storage/known_users.hpp"
#include "storage/list_cache.hpp"
#include "storage/media_store.hpp"

namespace lumora {

struct AiServices;  // ai_services.hpp: the AI engine and interviewer speech

// Everything a route needs, owned in one place for the life of the service.
struct AppContext {
  ServiceConfig config;
  std::unique_ptr<Database> db;
  TokenSigner tokens;
  std::unique_ptr<SmsSink> sms;
  MediaStore media;
  Clock clock = system_seconds;
  // Rendered lists; the record that writes to a cached list invalidates it (see job_record.cpp).
  std::unique_ptr<ListCache> lists = std::make_unique<ListCache>();
  std::unique_ptr<KnownUsers> known_users = std::make_unique<KnownUsers>();
  // At most this many AI calls of one user run at once (across every instance of the service).
  std::unique_ptr<AiCallLimit> ai_calls{};
  // Built once by ai_services(); outlives the background tasks that use it.
  std::shared_ptr<const AiServices> ai{};
  std::once_flag ai_built{};
  std::unique_ptr<HeldWork> held_work = std::make_unique<HeldWork>();
  // Declared last so that it stops (and joins) before the storage above goes away.
  std::unique_ptr<BackgroundTasks> background{};

  std::int64_t now() const { return clock(); }
};

// Prepares the data directory (owner-only), the database (PostgreSQL when `database_url` is
// set, else the SQLite file there), the signing secret and the development SMS outbox, and
// starts the background workers.
std::expected<std::unique_ptr<AppContext>, std::string> open_app_context(const ServiceConfig& config,
                                                                         Clock clock = system_seconds);

// The database the settings name: PostgreSQL for `database_url`, else the data directory's file.
std::expected<std::unique_ptr<Database>, std::string> open_database(const ServiceConfig& config);

}  // namespace lumora
