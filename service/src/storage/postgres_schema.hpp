#pragma once
#include "storage/database.hpp"

namespace lumora {

// Brings a PostgreSQL database up to the newest schema (the table schema_steps counts the steps
// applied). Instances starting together wait for each other; one of them migrates.
void migrate_postgres_schema(const Database::Lease& db);

}  // namespace lumora
