#pragma once
// The register's schema as forward migrations: migration i brings a register
// of version i to version i + 1. A migration, once released, is never edited;
// a change to the schema is a new migration appended to the list.
#include <string>
#include <vector>

#include "register/SqlConnection.h"

namespace tarvo::reg {

// The statements of each migration; "{id}" stands for the engine's
// automatic row-id column, "{clustered}" for what keeps a table in the order
// of its primary key. A statement that starts with "{sqlite}" or
// "{postgres}" is for that engine only (triggers are written differently).
const std::vector<std::vector<std::string>>& Migrations();

// The statements of migration `from` (bringing version from to from + 1) in
// the engine's own words, those of the other engine left out.
std::vector<std::string> MigrationStatements(int from, const SqlConnection& db);

// What the meta table's "format" says in every register.
inline constexpr const char* kRegisterFormat = "tarvo-register";

}  // namespace tarvo::reg
