#pragma once
// The register's one way of speaking to a database engine: statements with
// "?" placeholders and bound values, rows of text cells. Every value that
// comes from outside (codes, paths, texts) is bound, never spliced into SQL.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvo::reg {

// Bytes bound as a BLOB (SQLite) or a bytea (PostgreSQL), not as text.
struct SqlBytes {
    std::string bytes;
};

using SqlParam = std::variant<std::nullptr_t, long long, double, std::string, SqlBytes>;
using SqlParams = std::vector<SqlParam>;

// A cell as text (numbers in the shortest text that reads back exactly);
// nullopt for SQL NULL.
using SqlCell = std::optional<std::string>;
using SqlRow = std::vector<SqlCell>;

struct SqlResult {
    bool ok = true;
    bool retry = false;  // the engine asks to run the transaction again (busy, deadlock)
    std::string error;
    std::vector<SqlRow> rows;
};

enum class Engine { Sqlite, Postgres };

// A row of a result read in place, while the statement gives it: no copy of
// a cell but those the caller makes. Valid only inside the call it is given to.
class SqlRowView {
public:
    virtual ~SqlRowView() = default;
    virtual bool IsNull(int column) const = 0;
    virtual std::string_view Text(int column) const = 0;  // "" for NULL
    virtual std::optional<double> Double(int column) const = 0;
    virtual std::optional<long long> Int(int column) const = 0;
    // A BLOB or bytea cell's bytes ("" for NULL); valid until the next call.
    virtual std::string_view Bytes(int column) const = 0;
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual Engine Kind() const = 0;
    virtual SqlResult Exec(const std::string& sql, const SqlParams& params = {}) = 0;
    // Runs a query and hands each row to `row` as it comes (for results of
    // many rows, where copying every cell into text would cost more than the
    // query); the result holds no rows.
    virtual SqlResult EachRow(const std::string& sql, const SqlParams& params,
                              const std::function<void(const SqlRowView&)>& row) = 0;
    // A write transaction: taken at once on SQLite (so that two writers queue
    // behind the busy timeout instead of failing on upgrade).
    virtual SqlResult BeginWrite() = 0;
    // Serialises schema creation between processes inside a write transaction.
    virtual SqlResult LockSchema() = 0;
    // The column of an automatic row id, for the schema's CREATE TABLEs.
    virtual const char* IdColumn() const = 0;
    // What follows the CREATE TABLE of a table kept in the order of its
    // primary key, where the engine can ("" elsewhere).
    virtual const char* ClusteredTable() const = 0;
    // Names of the tables the database holds (to tell a register from a
    // database of another program).
    virtual SqlResult TableNames() = 0;
};

// Opens or creates an SQLite file; readOnly opens without any write. Returns
// null with the reason.
std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path, bool readOnly, std::string& error);
// Connects with a libpq connection string or URI. Passwords come from libpq
// itself (PGPASSWORD, ~/.pgpass), never from the string: one given there is
// refused. readOnly makes every transaction of the session read-only.
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& conninfo, bool readOnly, std::string& error);

// Cell helpers: numbers parsed the same under every locale.
std::optional<double> CellDouble(const SqlCell& cell);
std::optional<long long> CellInt(const SqlCell& cell);
std::string CellText(const SqlCell& cell);  // "" for NULL
// The shortest text that reads back to v exactly.
std::string ExactNumberText(double v);

}  // namespace tarvo::reg
