#pragma once
// The register's schema as forward migrations: migration i brings a register
// of version i to version i + 1. A migration, once released, is never edited;
// a change to the schema is a new migration appended to the list.
#include <string>
#include <vector>

namespace tarvo::reg {

// The statements of each migration; "{id}" stands for the engine's
// automatic row-id column, "{clustered}" for what keeps a table in the order
// of its primary key.
const std::vector<std::vector<std::string>>& Migrations();

// What the meta table's "format" says in every register.
inline constexpr const char* kRegisterFormat = "tarvo-register";

}  // namespace tarvo::reg
