// The SQLite engine: one file, WAL so that readers never wait for the writer,
// and a busy timeout so that two windows and a command-line import can write
// in turn instead of failing.
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "register/SqlConnection.h"

namespace tarvo::reg {
namespace {

constexpr int kBusyTimeoutMs = 30000;

class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(sqlite3* db) : m_db(db) {}
    ~SqliteConnection() override {
        for (auto& [sql, stmt] : m_statements) sqlite3_finalize(stmt);
        sqlite3_close_v2(m_db);
    }

    Engine Kind() const override { return Engine::Sqlite; }
    const char* IdColumn() const override { return "INTEGER PRIMARY KEY AUTOINCREMENT"; }
    const char* ClusteredTable() const override { return " WITHOUT ROWID"; }

    SqlResult EachRow(const std::string& sql, const SqlParams& params,
                      const std::function<void(const SqlRowView&)>& each) override {
        sqlite3_stmt* stmt = nullptr;
        int rc = Bound(sql, params, stmt);
        if (!stmt) return Error(rc);
        // Each cell is taken once as a value and read from there: the
        // column calls each check the statement again, which a long trend
        // pays on every cell of every row.
        struct View final : SqlRowView {
            sqlite3_stmt* s = nullptr;
            bool IsNull(int c) const override {
                return sqlite3_value_type(sqlite3_column_value(s, c)) == SQLITE_NULL;
            }
            std::string_view Text(int c) const override {
                sqlite3_value* v = sqlite3_column_value(s, c);
                const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
                return t ? std::string_view(t, static_cast<std::size_t>(sqlite3_value_bytes(v)))
                         : std::string_view();
            }
            std::optional<double> Double(int c) const override {
                sqlite3_value* v = sqlite3_column_value(s, c);
                if (sqlite3_value_type(v) == SQLITE_NULL) return std::nullopt;
                return sqlite3_value_double(v);
            }
            std::optional<long long> Int(int c) const override {
                sqlite3_value* v = sqlite3_column_value(s, c);
                if (sqlite3_value_type(v) == SQLITE_NULL) return std::nullopt;
                return sqlite3_value_int64(v);
            }
            std::string_view Bytes(int c) const override {
                sqlite3_value* v = sqlite3_column_value(s, c);
                const auto* b = static_cast<const char*>(sqlite3_value_blob(v));
                return b ? std::string_view(b, static_cast<std::size_t>(sqlite3_value_bytes(v)))
                         : std::string_view();
            }
        } view;
        view.s = stmt;
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(stmt);
            if (rc != SQLITE_ROW) break;
            each(view);
        }
        SqlResult r;
        if (rc != SQLITE_DONE) r = Error(rc);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return r;
    }

    SqlResult Exec(const std::string& sql, const SqlParams& params) override {
        SqlResult r;
        sqlite3_stmt* stmt = nullptr;
        int rc = Bound(sql, params, stmt);
        if (!stmt) return Error(rc);
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(stmt);
            if (rc != SQLITE_ROW) break;
            const int n = sqlite3_column_count(stmt);
            SqlRow row(static_cast<std::size_t>(n));
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_NULL:
                        break;
                    case SQLITE_FLOAT:
                        row[c] = ExactNumberText(sqlite3_column_double(stmt, c));
                        break;
                    default: {
                        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                        row[c] =
                            std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, c)));
                    }
                }
            }
            r.rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) r = Error(rc);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return r;
    }

    SqlResult BeginWrite() override { return Exec("BEGIN IMMEDIATE", {}); }
    SqlResult LockSchema() override { return {}; }  // BEGIN IMMEDIATE already holds the write lock
    SqlResult TableNames() override {
        return Exec(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
            {});
    }

private:
    // The statement of sql, prepared once and kept (an import runs the same
    // few thousands of times), with params bound; stmt is left null when it
    // cannot be prepared. Returns SQLITE_OK or the error of a bind.
    int Bound(const std::string& sql, const SqlParams& params, sqlite3_stmt*& out) {
        sqlite3_stmt*& stmt = m_statements[sql];
        int rc = SQLITE_OK;
        if (!stmt) rc = sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
        if (rc != SQLITE_OK) {
            m_statements.erase(sql);
            out = nullptr;
            return rc;
        }
        out = stmt;
        for (std::size_t i = 0; i < params.size() && rc == SQLITE_OK; ++i) {
            const int at = static_cast<int>(i) + 1;
            const SqlParam& p = params[i];
            if (std::holds_alternative<std::nullptr_t>(p))
                rc = sqlite3_bind_null(stmt, at);
            else if (const auto* n = std::get_if<long long>(&p))
                rc = sqlite3_bind_int64(stmt, at, *n);
            else if (const auto* d = std::get_if<double>(&p))
                rc = sqlite3_bind_double(stmt, at, *d);
            else if (const auto* b = std::get_if<SqlBytes>(&p))
                rc = sqlite3_bind_blob(stmt, at, b->bytes.data(), static_cast<int>(b->bytes.size()),
                                       SQLITE_TRANSIENT);
            else {
                const std::string& s = std::get<std::string>(p);
                rc = sqlite3_bind_text(stmt, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        return rc;
    }

    SqlResult Error(int rc) {
        SqlResult r;
        r.ok = false;
        const int primary = rc & 0xff;
        r.retry = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
        r.error = sqlite3_errmsg(m_db);
        return r;
    }

    sqlite3* m_db;
    std::unordered_map<std::string, sqlite3_stmt*> m_statements;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path, bool readOnly, std::string& error) {
    sqlite3* db = nullptr;
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // A trend reads one figure of every run of a lift, one range of pages:
    // keep it in memory rather than asking the system for each page again.
    // A range larger than the cache is read from the system on every
    // trend (a sequential walk evicts its own first pages), so the cache
    // holds the range of a lift with 100,000 runs (64 MiB; only what is
    // read is taken).
    sqlite3_exec(db, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    sqlite3_extended_result_codes(db, 1);
    return std::make_unique<SqliteConnection>(db);
}

std::optional<double> CellDouble(const SqlCell& cell) {
    if (!cell) return std::nullopt;
    double v = 0.0;
    const char* b = cell->data();
    const char* e = b + cell->size();
    const auto [end, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || end != e) {
        // PostgreSQL spells the non-finite values out.
        if (*cell == "NaN") return std::nan("");
        if (*cell == "Infinity") return HUGE_VAL;
        if (*cell == "-Infinity") return -HUGE_VAL;
        return std::nullopt;
    }
    return v;
}

std::optional<long long> CellInt(const SqlCell& cell) {
    if (!cell) return std::nullopt;
    long long v = 0;
    const char* b = cell->data();
    const char* e = b + cell->size();
    const auto [end, ec] = std::from_chars(b, e, v);
    if (ec != std::errc() || end != e) return std::nullopt;
    return v;
}

std::string CellText(const SqlCell& cell) {
    return cell ? *cell : std::string();
}

std::string ExactNumberText(double v) {
    char buf[40];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("NaN");
}

}  // namespace tarvo::reg
