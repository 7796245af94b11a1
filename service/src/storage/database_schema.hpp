#pragma once
#include "storage/database.hpp"

namespace lumora {

// Brings the file up to the newest schema version (PRAGMA user_version counts applied steps).
void migrate_schema(const Database::Lease& db);

}  // namespace lumora
