/*
 * Keeps the lifts, their inspections, runs and figures in an SQLite or PostgreSQL database, behind
 * one SqlConnection. Open comes first: it checks that the database is a register or empty, brings
 * its tables up to SchemaVersion, or falls back to read-only when the register is newer. StoreFile
 * then writes one file's runs per transaction, repeating StoreFileOnce while another program is in
 * the way. Trend reads the packed points and turns to the points themselves when a pack cannot be
 * used, so whoever stores runs should call PackTrends afterwards, as ImportFiles does. Failures
 * come back as a text beside an empty result, not as exceptions thrown here.
 */
#include "register/Register.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <thread>

#include "platform/Messages.h"
#include "register/Schema.h"
#include "register/TrendPacks.h"

namespace tarvo::reg {
namespace {

// Shared by two loops that count differently. StoreFile counts from 1 and gives up after 50 tries;
// the migration loop in Open counts from 0, so it makes up to 51.
constexpr int kStoreAttempts = 50;

// An empty text goes in as NULL, so a field left blank and a field not given are the same thing in
// the database.
SqlParam Opt(const std::string& s) {
    return s.empty() ? SqlParam(nullptr) : SqlParam(s);
}
// Unlike the plain string above, a value that is present but empty is stored as an empty text;
// only an absent one becomes NULL.
SqlParam Opt(const std::optional<std::string>& s) {
    return s ? SqlParam(*s) : SqlParam(nullptr);
}
SqlParam Opt(const std::optional<double>& v) {
    return v ? SqlParam(*v) : SqlParam(nullptr);
}
SqlParam Opt(const std::optional<long long>& v) {
    return v ? SqlParam(*v) : SqlParam(nullptr);
}
std::optional<std::string> OptText(const SqlCell& c) {
    return c;
}

// Creates the folder of a new register file (and its parents).
void MakeParents(const std::string& path) {
    // The search starts at 1 to pass over the slash of an absolute path, and the file name has no
    // slash after it, so it is not made: "/a/b/r.sqlite" gives "/a" and "/a/b". mkdir fails on a
    // folder that exists already, which is expected, so its result is not looked at.
    for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        ::mkdir(path.substr(0, at).c_str(), 0755);
}

// The time as ISO 8601 text in UTC. Its parts have a fixed width from year to second, so comparing
// two such texts as strings also compares their times.
std::string NowUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &t);
    return buf;
}

// The order here is a contract: LiftFromRow reads the cells by these positions, 0 to 12, and
// AddLift binds its 13 values in the same order. A new column has to be added in all three places.
const char* kLiftColumns =
    "code, site, address, building, owner, maker, model, type, rated_speed, rated_load, floors, "
    "year_commissioned, rule_set";

// Expects a row selected with kLiftColumns and nothing before it.
Lift LiftFromRow(const SqlRow& r) {
    Lift l;
    l.code = CellText(r[0]);
    l.site = CellText(r[1]);
    l.address = CellText(r[2]);
    l.building = CellText(r[3]);
    l.owner = CellText(r[4]);
    l.maker = CellText(r[5]);
    l.model = CellText(r[6]);
    l.type = CellText(r[7]);
    l.ratedSpeed = CellDouble(r[8]);
    l.ratedLoad = CellDouble(r[9]);
    l.floors = CellInt(r[10]);
    l.yearCommissioned = CellInt(r[11]);
    l.ruleSet = CellText(r[12]);
    return l;
}

// The pattern of a LIKE ... ESCAPE '\' that finds text anywhere, as typed.
std::string ContainsPattern(const std::string& text) {
    // With the wildcards escaped, "50%_A" becomes "%50\%\_a%" and finds those very characters.
    // Capitals A to Z are lowered because the query compares with lower(column); other bytes, such
    // as those of UTF-8 letters, pass through unchanged.
    std::string p = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') p += '\\';
        p += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return p + "%";
}

// Ends an open transaction on whichever way the scope is left, early returns and continue
// included. Create it only once BeginWrite has succeeded, and set done only after COMMIT has, so
// that a failed commit is rolled back too.
struct Rollback {
    SqlConnection& db;
    bool done = false;
    ~Rollback() {
        if (!done) db.Exec("ROLLBACK", {});
    }
};

}  // namespace

// The version is the number of migrations: the entry at index v takes a register from version v to
// v + 1. New steps therefore go at the end, and removing or reordering old ones would change what
// a stored version means.
int SchemaVersion() {
    return static_cast<int>(Migrations().size());
}

// rfind with position 0 tests the start of the text only. Whatever has none of these beginnings is
// taken for the path of an SQLite file.
bool IsPostgresLocation(const std::string& location) {
    auto starts = [&](const char* p) { return location.rfind(p, 0) == 0; };
    return starts("postgresql://") || starts("postgres://") || starts("dbname=") || starts("host=") ||
           starts("service=");
}

// The first variable that is set and not empty decides. TARVO_REGISTER is used as it stands, so it
// may also name a PostgreSQL database, while the other two give a folder to build a path in. With
// none of them the file lies in the working directory.
std::string DefaultRegisterLocation() {
    if (const char* env = std::getenv("TARVO_REGISTER"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/tarvo/register.sqlite";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/tarvo/register.sqlite";
    return "register.sqlite";
}

// The order of the steps matters: look at the file, connect, read the version, and only then
// change anything. Null is returned with error filled in; a register opened read-only is still a
// success.
std::unique_ptr<Register> Register::Open(const std::string& location, std::string& error) {
    const bool postgres = IsPostgresLocation(location);
    auto connect = [&](bool readOnly) {
        return postgres ? OpenPostgres(location, readOnly, error) : OpenSqlite(location, readOnly, error);
    };
    // A connection string can contain a password, so messages about PostgreSQL use a general name
    // in place of the location.
    const std::string shown = postgres ? Text(Msg::RegThePostgresRegister) : location;
    if (!postgres) {
        struct stat st {};
        // A path that does not exist yet means a new register, so its folders are made first. stat
        // follows links, so a link to a regular file passes, while a folder, a FIFO or a device is
        // refused before the database library touches it.
        if (::stat(location.c_str(), &st) != 0)
            MakeParents(location);
        else if (!S_ISREG(st.st_mode)) {
            error = Text(Msg::RegNotARegisterFile, {location});
            return nullptr;
        }
    }
    auto db = connect(false);
    if (!db) {
        if (!postgres) error = Text(Msg::RegCannotOpen, {location, error});
        return nullptr;
    }

    // Only what reads, until the database is known to be a register (or
    // empty): a file of anything else is never written to.
    auto version = [&](SqlConnection& c, int& out) -> bool {
        // Yields false with error set for a database that must be left alone, 0 for one without
        // tables, and otherwise the stored version, which is at least 1. It runs once before any
        // write and again under the migration lock.
        SqlResult tables = c.TableNames();
        if (!tables.ok) {
            error = shown + " is not a register or is damaged (" + tables.error + "); it was left as it is";
            return false;
        }
        bool meta = false;
        for (const auto& row : tables.rows) meta = meta || CellText(row[0]) == "register_meta";
        if (!meta) {
            if (!tables.rows.empty()) {
                error = shown + " holds a database of another program, not a register; it was left as it is";
                return false;
            }
            out = 0;
            return true;
        }
        SqlResult r = c.Exec("SELECT key, value FROM register_meta", {});
        if (!r.ok) {
            error = shown + " is not a register or is damaged (" + r.error + "); it was left as it is";
            return false;
        }
        std::map<std::string, std::string> values;
        for (const auto& row : r.rows) values[CellText(row[0])] = CellText(row[1]);
        // operator[] gives an empty text for a key the table lacks, so a missing entry goes
        // through the same test as a wrong one. A stored version of 0 is refused because 0 stands
        // for a database still without tables.
        const auto n = CellInt(values["schema_version"]);
        if (values["format"] != kRegisterFormat || !n || *n < 1) {
            error = shown + " is not a register (its meta table is not ours); it was left as it is";
            return false;
        }
        out = static_cast<int>(*n);
        return true;
    };

    int current = 0;
    if (!version(*db, current)) return nullptr;
    // A newer program has changed the tables, for instance to version 7 where this one knows 5.
    // The writable connection is closed before the read-only one is opened, and the return comes
    // ahead of the journal and migration steps, so neither is applied. The text in m_readOnly is
    // what makes Writable refuse later.
    if (current > SchemaVersion()) {
        db.reset();
        db = connect(true);
        if (!db) return nullptr;
        std::unique_ptr<Register> reg(new Register(std::move(db)));
        reg->m_location = location;
        reg->m_readOnly =
            Text(Msg::RegOpenReadOnly, {postgres ? Text(Msg::RegThePostgresRegister) : location,
                                        std::to_string(current), std::to_string(SchemaVersion())});
        return reg;
    }

    // The journal mode is stored in the file itself, so it waits until the version check has
    // passed. Foreign keys are a setting of the connection, off by default in SQLite and not
    // changeable inside a transaction, so they are switched on before the first BeginWrite.
    if (db->Kind() == Engine::Sqlite) {
        // WAL: readers (a window showing a trend) never wait for an import.
        SqlResult wal = db->Exec("PRAGMA journal_mode = WAL", {});
        if (!wal.ok) {
            error = shown + " cannot be used (" + wal.error + ")";
            return nullptr;
        }
        db->Exec("PRAGMA foreign_keys = ON", {});
    }

    if (current < SchemaVersion()) {
        // Forward migrations, one transaction; the version is read again
        // under the lock, as another program may have just done it.
        for (int attempt = 0;; ++attempt) {
            SqlResult begin = db->BeginWrite();
            if (begin.ok) begin = db->LockSchema();
            if (!begin.ok) {
                if (begin.retry && attempt < kStoreAttempts) continue;
                error = Text(Msg::RegCannotSetUp, {shown, begin.error});
                return nullptr;
            }
            Rollback guard{*db};
            // Another program may have finished the migrations while this one waited for the lock.
            // Then current equals SchemaVersion(), no statement is run, and neither the insert nor
            // the update of the version below applies.
            if (!version(*db, current)) return nullptr;
            SqlResult r;
            for (int v = current; v < SchemaVersion() && r.ok; ++v)
                for (const std::string& sql : MigrationStatements(v, *db)) {
                    r = db->Exec(sql, {});
                    // This leaves only the loop over one migration's statements; the outer loop
                    // stops because its condition tests r.ok as well.
                    if (!r.ok) break;
                }
            // The packs the migrations marked stale, made whole in the same write.
            if (r.ok) r = RefreshTrendPacks(*db);
            // A new register gets its format and version rows, an older one only the new version.
            // This belongs to the same transaction as the table changes, so the number on record
            // agrees with the tables even if the program stops halfway.
            if (r.ok && current == 0)
                r = db->Exec("INSERT INTO register_meta (key, value) VALUES (?, ?), (?, ?)",
                             {std::string("format"), std::string(kRegisterFormat),
                              std::string("schema_version"), std::to_string(SchemaVersion())});
            else if (r.ok && current < SchemaVersion())
                r = db->Exec("UPDATE register_meta SET value = ? WHERE key = ?",
                             {std::to_string(SchemaVersion()), std::string("schema_version")});
            if (r.ok) r = db->Exec("COMMIT", {});
            if (r.ok) {
                guard.done = true;
                break;
            }
            // continue destroys guard, which rolls this attempt back before the next BeginWrite.
            // The next round reads the version afresh, so nothing from the failed attempt is
            // carried over.
            if (r.retry && attempt < kStoreAttempts) continue;
            error = Text(Msg::RegCannotSetUp, {shown, r.error});
            return nullptr;
        }
    }
    std::unique_ptr<Register> reg(new Register(std::move(db)));
    reg->m_location = location;
    return reg;
}

// The reason for being read-only doubles as the flag: an empty text means writing is allowed.
// Methods that write call this before they touch the database; error is left alone when the answer
// is true.
bool Register::Writable(std::string& error) const {
    if (m_readOnly.empty()) return true;
    error = m_readOnly;
    return false;
}

bool Register::AddLift(const Lift& l, std::string& error) {
    if (!Writable(error)) return false;
    // The database itself decides whether the code is free, so there is no gap between looking and
    // inserting. On a conflict nothing is inserted and RETURNING gives no row, which is how the
    // check further down recognises an existing lift; that lift keeps its old values.
    SqlResult r =
        m_db->Exec(std::string("INSERT INTO lifts (") + kLiftColumns +
                       ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (code) DO NOTHING "
                       "RETURNING id",
                   {l.code, Opt(l.site), Opt(l.address), Opt(l.building), Opt(l.owner), Opt(l.maker),
                    Opt(l.model), Opt(l.type), Opt(l.ratedSpeed), Opt(l.ratedLoad), Opt(l.floors),
                    Opt(l.yearCommissioned), Opt(l.ruleSet)});
    if (!r.ok) {
        error = Text(Msg::RegCannotAddLift, {r.error});
        return false;
    }
    if (r.rows.empty()) {
        error = Text(Msg::RegLiftExists, {l.code});
        return false;
    }
    return true;
}

// An unknown code and a failed read both give nullopt; only the text in error tells them apart.
std::optional<Lift> Register::FindLift(const std::string& code, std::string& error) {
    SqlResult r = m_db->Exec(std::string("SELECT ") + kLiftColumns + " FROM lifts WHERE code = ?", {code});
    if (!r.ok) {
        error = Text(Msg::RegCannotRead, {r.error});
        return std::nullopt;
    }
    if (r.rows.empty()) {
        error = Text(Msg::RegNoLiftWithCode, {code});
        return std::nullopt;
    }
    return LiftFromRow(r.rows[0]);
}

// An empty text lists the whole register, which is how ImportFiles gets the lifts. A search that
// finds nothing gives an empty list; nullopt is kept for a read that failed.
std::optional<std::vector<Lift>> Register::Lifts(const std::string& text, std::string& error) {
    SqlResult r;
    if (text.empty()) {
        r = m_db->Exec(std::string("SELECT ") + kLiftColumns + " FROM lifts ORDER BY code", {});
    } else {
        const std::string p = ContainsPattern(text);
        std::string where;
        SqlParams params;
        // The column names are fixed words and can be put into the SQL, while the text searched
        // for travels as a parameter. Each column adds one placeholder, so the same pattern is
        // pushed once per column, seven times in all.
        for (const char* column : {"code", "site", "address", "building", "owner", "maker", "model"}) {
            where += std::string(where.empty() ? "" : " OR ") + "lower(" + column + ") LIKE ? ESCAPE '\\'";
            params.push_back(p);
        }
        r = m_db->Exec(
            std::string("SELECT ") + kLiftColumns + " FROM lifts WHERE " + where + " ORDER BY code", params);
    }
    if (!r.ok) {
        error = Text(Msg::RegCannotRead, {r.error});
        return std::nullopt;
    }
    std::vector<Lift> out;
    for (const auto& row : r.rows) out.push_back(LiftFromRow(row));
    return out;
}

// One query brings inspections and runs together, and the left join keeps an inspection that has
// no runs. A lift code that is not registered gives an empty list here, not an error as in Runs.
std::optional<std::vector<Inspection>> Register::Inspections(const std::string& code, std::string& error) {
    SqlResult r = m_db->Exec(
        "SELECT i.id, i.date, i.kind, i.inspector, i.notes, i.result, r.file, r.record, r.fingerprint, "
        "r.purpose, "
        "r.result, r.mode, r.recorded FROM lifts l JOIN inspections i ON i.lift_id = l.id LEFT JOIN runs r "
        "ON "
        "r.inspection_id = i.id WHERE l.code = ? ORDER BY i.date, i.kind, i.id, r.recorded, r.file, "
        "r.record, r.id",
        {code});
    if (!r.ok) {
        error = Text(Msg::RegCannotRead, {r.error});
        return std::nullopt;
    }
    std::vector<Inspection> out;
    for (const auto& row : r.rows) {
        const long long id = CellInt(row[0]).value_or(0);
        // Rows of one inspection must be adjacent for this to work, which the ORDER BY ensures by
        // putting i.id ahead of the run columns. Rows with ids 4, 4, 7 give two inspections, the
        // first with two runs.
        if (out.empty() || out.back().id != id) {
            Inspection i;
            i.id = id;
            i.date = CellText(row[1]);
            i.kind = CellText(row[2]);
            i.inspector = CellText(row[3]);
            i.notes = CellText(row[4]);
            i.result = OptText(row[5]);
            out.push_back(std::move(i));
        }
        if (!row[6]) continue;  // an inspection without runs
        RunSummary s;
        s.file = CellText(row[6]);
        s.record = static_cast<int>(CellInt(row[7]).value_or(0));
        s.fingerprint = CellText(row[8]);
        s.purpose = OptText(row[9]);
        s.result = OptText(row[10]);
        s.mode = static_cast<int>(CellInt(row[11]).value_or(0));
        s.recorded = CellText(row[12]);
        out.back().runs.push_back(std::move(s));
    }
    return out;
}

// Each attempt writes the whole file in its own transaction, so a repeat starts from nothing. An
// outcome marked stale is for the caller, which alone can analyse the records again.
StoreOutcome Register::StoreFile(const std::string& code, const InspectionFields& inspection,
                                 const std::string& file, const std::vector<NewRun>& runs) {
    StoreOutcome out;
    if (!Writable(out.error)) {
        out.ok = false;
        return out;
    }
    SqlResult lift = m_db->Exec("SELECT id FROM lifts WHERE code = ?", {code});
    if (!lift.ok || lift.rows.empty()) {
        out.ok = false;
        out.error = lift.ok ? Text(Msg::RegNoLiftWithCode, {code}) : lift.error;
        return out;
    }
    const long long liftId = CellInt(lift.rows[0][0]).value_or(0);
    for (int attempt = 1;; ++attempt) {
        out = StoreFileOnce(liftId, inspection, file, runs);
        // Only an error marked retry is worth repeating. The waits grow from 5 ms to 245 ms over
        // the 49 pauses, about 6.1 seconds in all. After the last try retry is still set, which is
        // how the line after the loop knows to say that the register stayed busy.
        if (out.ok || !out.retry || attempt == kStoreAttempts) break;
        // Another program holds what this file needs: wait a little, longer each time.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
    }
    if (out.retry) out.error = Text(Msg::RegStayedBusy, {out.error});
    return out;
}

StoreOutcome Register::StoreFileOnce(long long liftId, const InspectionFields& inspection,
                                     const std::string& file, const std::vector<NewRun>& runs) {
    StoreOutcome out;
    // Takes the error out of r before guard issues its ROLLBACK. When r itself succeeded, the
    // trouble is an expected row that was not there, hence the other message. The counts go back
    // to 0 because the rollback undoes the runs they counted.
    auto failed = [&](const SqlResult& r) {
        out.ok = false;
        out.retry = r.retry;
        out.error = r.ok ? Text(Msg::RegChangedUnderImport) : r.error;
        out.imported = out.already = 0;
        return out;
    };
    SqlResult r = m_db->BeginWrite();
    if (!r.ok) return failed(r);
    Rollback guard{*m_db};
    const std::string now = NowUtc();
    // touched holds inspections that gained a run here, made those this transaction inserted. An
    // id in made but not in touched was created for a run that turned out to be stored already.
    std::set<long long> touched, made;
    auto movedHere = [&](const NewRun& run) {
        // Stored before: the file may have moved or been renamed since.
        ++out.already;
        return m_db->Exec(
            "UPDATE runs SET file = ?, record = ? WHERE fingerprint = ? AND (file <> ? OR record <> ?)",
            {file, static_cast<long long>(run.record), run.fingerprint, file,
             static_cast<long long>(run.record)});
    };
    for (const NewRun& run : runs) {
        // A run stored already makes no inspection of the date given now.
        r = m_db->Exec("SELECT 1 FROM runs WHERE fingerprint = ?", {run.fingerprint});
        if (!r.ok) return failed(r);
        // This also catches two records of one file with the same body: if records 2 and 5 are
        // alike, 2 is inserted and 5 is then found. The counts are one imported and one already
        // there, and the run ends up pointing at record 5.
        if (!r.rows.empty()) {
            if (!(r = movedHere(run)).ok) return failed(r);
            continue;
        }
        // A run marked known carries only its record number, mode and fingerprint, since it was
        // not analysed. Going on would store a run without date or figures.
        if (run.known) {
            // Taken for stored when the file was read, gone now: there is
            // nothing of it here to store.
            out = failed(r);
            out.stale = true;
            out.error = Text(Msg::RegRunLeftDuringImport);
            return out;
        }
        // Lift, date and kind together identify an inspection, so runs of the same day and kind
        // gather under one. A conflict returns no row, and the id of the existing inspection is
        // then read separately.
        r = m_db->Exec(
            "INSERT INTO inspections (lift_id, date, kind) VALUES (?, ?, ?) ON CONFLICT (lift_id, date, "
            "kind) DO NOTHING RETURNING id",
            {liftId, run.date, inspection.kind});
        if (!r.ok) return failed(r);
        long long inspectionId = 0;
        if (!r.rows.empty()) {
            inspectionId = CellInt(r.rows[0][0]).value_or(0);
            made.insert(inspectionId);
        } else {
            r = m_db->Exec("SELECT id FROM inspections WHERE lift_id = ? AND date = ? AND kind = ?",
                           {liftId, run.date, inspection.kind});
            if (!r.ok || r.rows.empty()) return failed(r);
            inspectionId = CellInt(r.rows[0][0]).value_or(0);
        }
        // The kind stored here comes from the standard analysis of the run and is not the
        // inspection's kind used above. Figures need the run's id, so the run goes in first.
        r = m_db->Exec(
            "INSERT INTO runs (inspection_id, file, record, fingerprint, mode, purpose, recorded, kind, "
            "method, "
            "result, registered) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (fingerprint) DO "
            "NOTHING "
            "RETURNING id",
            {inspectionId, file, static_cast<long long>(run.record), run.fingerprint,
             static_cast<long long>(run.mode), Opt(run.purpose), Opt(run.recorded), run.kind, run.method,
             Opt(run.result), now});
        if (!r.ok) return failed(r);
        if (r.rows.empty()) {
            // Another program stored it a moment ago, after the look above
            // (PostgreSQL lets both look before either commits). The
            // inspection made for it may now be left with no run: it goes
            // below.
            if (!(r = movedHere(run)).ok) return failed(r);
            continue;
        }
        const long long runId = CellInt(r.rows[0][0]).value_or(0);
        // Numbers the figures in the order the import lists them, classic ones ahead of standard
        // ones, and Runs sorts by it. A standard figure that does not apply has a NULL value and
        // its reason instead.
        long long position = 0;
        for (const RunFigure& f : run.figures) {
            r = m_db->Exec(
                "INSERT INTO run_figures (run_id, name, position, value, result, reason, classic) VALUES (?, "
                "?, ?, "
                "?, ?, ?, ?)",
                {runId, f.name, position++, Opt(f.value), Opt(f.result), Opt(f.reason),
                 f.classic ? 1LL : 0LL});
            if (!r.ok) return failed(r);
        }
        touched.insert(inspectionId);
        ++out.imported;
    }
    // Only inspections inserted by this transaction are candidates, so an empty one that was there
    // before stays.
    for (long long id : made) {
        if (touched.count(id)) continue;
        r = m_db->Exec(
            "DELETE FROM inspections WHERE id = ? AND NOT EXISTS (SELECT 1 FROM runs WHERE inspection_id = "
            "?)",
            {id, id});
        if (!r.ok) return failed(r);
    }
    for (long long id : touched) {
        // The inspection's result: failed when any run failed, passed when
        // any passed and none failed.
        r = m_db->Exec(
            "UPDATE inspections SET result = CASE WHEN EXISTS (SELECT 1 FROM runs WHERE inspection_id = ? "
            "AND "
            "result = 'fail') THEN 'fail' WHEN EXISTS (SELECT 1 FROM runs WHERE inspection_id = ? AND result "
            "= "
            "'pass') THEN 'pass' WHEN EXISTS (SELECT 1 FROM runs WHERE inspection_id = ? AND result = 'not "
            "applicable') THEN 'not applicable' ELSE NULL END WHERE id = ?",
            {id, id, id, id});
        if (!r.ok) return failed(r);
        // Only inspections that gained a run get the new inspector and notes. Importing a file
        // again whose runs are all stored changes neither.
        if (!inspection.inspector.empty()) {
            r = m_db->Exec("UPDATE inspections SET inspector = ? WHERE id = ?", {inspection.inspector, id});
            if (!r.ok) return failed(r);
        }
        if (!inspection.notes.empty()) {
            r = m_db->Exec("UPDATE inspections SET notes = ? WHERE id = ?", {inspection.notes, id});
            if (!r.ok) return failed(r);
        }
    }
    r = m_db->Exec("COMMIT", {});
    if (!r.ok) return failed(r);
    guard.done = true;
    return out;
}

// nullopt means that the read failed, not that the run is absent. The import treats it as unknown
// and analyses the record, which costs only time, as StoreFileOnce looks the fingerprint up again.
std::optional<bool> Register::HasRun(const std::string& fingerprint) {
    const SqlResult r = m_db->Exec("SELECT 1 FROM runs WHERE fingerprint = ?", {fingerprint});
    if (!r.ok) return std::nullopt;
    return !r.rows.empty();
}

// The caller binds the lift id and the figure's name, then three purposes if withPurpose is set:
// two parameters or five. Trend reads the five columns by position.
std::string TrendQuery(bool withPurpose) {
    // The purposes are three parameters so that "ride" can stand for either
    // direction as well; any other purpose is given three times.
    return std::string(
               "SELECT date, value, result, file, record FROM figure_points WHERE lift_id = ? AND name = ?") +
           (withPurpose ? " AND purpose IN (?, ?, ?)" : "") +
           " ORDER BY lift_id, name, date, recorded, file, record, run_id";
}

namespace {

// Gives three entries in either case, to match the three placeholders of TrendQuery. Asking for
// "ride_up" finds that direction only, while "ride" finds all three.
std::vector<std::string> TrendPurposes(const std::string& purpose) {
    // A ride recorded with its direction is still a ride.
    if (purpose == "ride") return {"ride", "ride_up", "ride_down"};
    return {purpose, purpose, purpose};
}

// The texts of a column whose texts repeat from point to point, kept once
// in texts: the dates (in order, so a date that is not the last one seen is
// a new one) and the results (a handful of words, looked for among the
// first seen; a register with results of every kind only keeps some twice).
class RepeatedTexts {
public:
    RepeatedTexts(std::vector<std::string>& texts, bool ordered) : m_texts(&texts), m_ordered(ordered) {}
    // Returns the index of text in the list, adding it when needed. Dates a, a, b give 0, 0, 1;
    // results "pass", "fail", "pass" give 0, 1, 0, the last found by the search. The test for an
    // empty list comes first because m_last is 0 before there is an entry to compare.
    std::uint32_t Of(std::string_view text) {
        std::vector<std::string>& texts = *m_texts;
        if (!texts.empty() && texts[m_last] == text) return m_last;
        constexpr std::size_t kLookedAt = 8;
        if (!m_ordered)
            for (std::uint32_t i = 0; i < std::min(texts.size(), kLookedAt); ++i)
                if (texts[i] == text) return m_last = i;
        texts.emplace_back(text);
        return m_last = static_cast<std::uint32_t>(texts.size() - 1);
    }

private:
    // A pointer and not a reference, because Trend assigns a new object to an existing one, which
    // a reference member would not allow.
    std::vector<std::string>* m_texts;
    std::uint32_t m_last = 0;
    bool m_ordered;
};

}  // namespace

// Puts a point together from its compact form: date and result are indexes into shared texts, and
// the file is a stretch of one long string. There is no range check, so i must be below the number
// of points.
TrendPoint TrendPoints::operator[](std::size_t i) const {
    const Stored& s = m_points[i];
    TrendPoint p;
    p.date = m_dates[s.date];
    if (s.hasValue) p.value = s.value;
    if (s.result != kNoResult) p.result = m_results[s.result];
    p.file = std::string_view(m_paths).substr(s.fileAt, s.fileSize);
    p.record = s.record;
    return p;
}

std::optional<TrendPoints> Register::Trend(const std::string& code, const std::string& figure,
                                           const std::optional<std::string>& purpose, std::string& error) {
    SqlResult lift = m_db->Exec("SELECT id FROM lifts WHERE code = ?", {code});
    if (!lift.ok) {
        error = Text(Msg::RegCannotRead, {lift.error});
        return std::nullopt;
    }
    if (lift.rows.empty()) {
        error = Text(Msg::RegNoLiftWithCode, {code});
        return std::nullopt;
    }
    const long long liftId = CellInt(lift.rows[0][0]).value_or(0);
    const std::vector<std::string> purposes = purpose ? TrendPurposes(*purpose) : std::vector<std::string>();
    // Applies to packed points the filter that TrendQuery applies in SQL. A point without a
    // purpose is wanted only when no purpose was asked for, just as NULL matches no IN list.
    auto wanted = [&](const std::optional<std::string_view>& p) {
        if (!purpose) return true;
        return p && std::find(purposes.begin(), purposes.end(), *p) != purposes.end();
    };
    TrendPoints out;
    RepeatedTexts dates(out.m_dates, true), results(out.m_results, false);
    // File names are appended to one string and remembered by offset and length, which stay right
    // when that string grows and moves.
    auto add = [&](std::uint32_t date, std::optional<double> value, std::optional<std::string_view> result,
                   std::string_view file, long long record) {
        TrendPoints::Stored& p = out.m_points.emplace_back();
        p.date = date;
        if (value) {
            p.value = *value;
            p.hasValue = true;
        }
        p.result = result ? results.Of(*result) : TrendPoints::kNoResult;
        p.fileAt = out.m_paths.size();
        p.fileSize = static_cast<std::uint32_t>(file.size());
        out.m_paths += file;
        p.record = static_cast<std::int32_t>(record);
    };
    // The lift's packs of this figure, a row per date in date order.
    SqlResult r = m_db->Exec(TrendPackSizeQuery(), {liftId, figure});
    if (r.ok && !r.rows.empty()) {
        // The count is only believed as far as the bytes can hold it (a
        // point takes two at least): a damaged count asks for no more.
        const auto bytes = static_cast<std::size_t>(std::max(0LL, CellInt(r.rows[0][1]).value_or(0)));
        const auto count = static_cast<std::size_t>(std::max(0LL, CellInt(r.rows[0][0]).value_or(0)));
        // A damaged count of 1,000,000 beside 600 bytes of packs reserves room for 300 points.
        // This is only a saving of reallocations: if the size query fails, the reading below goes
        // ahead without it.
        out.m_points.reserve(std::min(count, bytes / 2));
        out.m_paths.reserve(bytes);
    }
    bool whole = true;
    // The callback has no way to end the reading, so whole makes it pass over the remaining rows
    // once a pack proves unusable. A NULL in the pack column marks one that is out of date.
    r = m_db->EachRow(TrendPackQuery(), {liftId, figure}, [&](const SqlRowView& row) {
        if (!whole) return;
        if (row.IsNull(1)) {
            whole = false;
            return;
        }
        const std::uint32_t date = dates.Of(row.Text(0));
        PackReader pack(row.Bytes(1));
        // Damage shows only while a pack is being read, so points may have been added by then; the
        // branch below throws them away and starts over. A date whose points are all filtered out
        // still takes an entry in the date list, without a point using it.
        for (PackedPoint p; pack.Next(p);)
            if (wanted(p.purpose)) add(date, p.value, p.result, p.file, p.record);
        if (pack.Damaged()) whole = false;
    });
    if (r.ok && !whole) {
        // A pack changed by another program and not yet made whole, or
        // damaged: the points themselves, one range of figure_points read
        // in the order of its key.
        out = TrendPoints();
        // The helpers point at members of out, which stays at the same address, and begin again
        // with empty lists.
        dates = RepeatedTexts(out.m_dates, true);
        results = RepeatedTexts(out.m_results, false);
        SqlParams params = {liftId, figure};
        // Without a purpose the list is empty and two parameters remain, as TrendQuery(false)
        // expects. The database does the filtering on this path, so wanted is not called.
        params.insert(params.end(), purposes.begin(), purposes.end());
        r = m_db->EachRow(TrendQuery(purpose.has_value()), params, [&](const SqlRowView& row) {
            add(dates.Of(row.Text(0)), row.Double(1),
                row.IsNull(2) ? std::nullopt : std::optional<std::string_view>(row.Text(2)), row.Text(3),
                row.Int(4).value_or(0));
        });
    }
    // r is the result of whichever reading came last, the packs or the points. A figure without
    // points is no error and gives an empty trend.
    if (!r.ok) {
        error = Text(Msg::RegCannotRead, {r.error});
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<RunRow>> Register::Runs(const std::string& code, std::string& error) {
    // Looked up only so that an unknown code is reported as an error; without it the queries below
    // would just find no runs.
    if (!FindLift(code, error)) return std::nullopt;
    const std::string from =
        " FROM lifts l JOIN inspections i ON i.lift_id = l.id JOIN runs r ON r.inspection_id = i.id WHERE "
        "l.code = ?";
    SqlResult runs = m_db->Exec(
        "SELECT r.id, i.date, i.kind, r.file, r.record, r.fingerprint, r.mode, r.purpose, r.recorded, "
        "r.registered, "
        "r.method, r.result" +
            from + " ORDER BY i.date, r.recorded, r.file, r.record, r.id",
        {code});
    // Figures are read in a second query, so a run's own columns are not repeated for each of its
    // figures. If the first query failed, its result is passed on and the one check below covers
    // both.
    SqlResult figures = runs.ok ? m_db->Exec(
                                      "SELECT f.run_id, f.name, f.value, f.result, f.reason, f.classic FROM "
                                      "run_figures f JOIN runs r ON r.id = f.run_id JOIN inspections i ON "
                                      "i.id = r.inspection_id JOIN lifts l ON l.id = i.lift_id WHERE l.code "
                                      "= ? ORDER BY f.run_id, f.position",
                                      {code})
                                : runs;
    if (!figures.ok) {
        error = Text(Msg::RegCannotRead, {figures.error});
        return std::nullopt;
    }
    // Joins the two results by run id. Rows arrive sorted by position within a run, so each list
    // is already in the order the figures were stored.
    std::map<long long, std::vector<RunFigure>> byRun;
    for (const auto& row : figures.rows) {
        RunFigure f;
        f.name = CellText(row[1]);
        f.value = CellDouble(row[2]);
        f.result = OptText(row[3]);
        f.reason = CellText(row[4]);
        f.classic = CellInt(row[5]).value_or(0) != 0;
        byRun[CellInt(row[0]).value_or(0)].push_back(std::move(f));
    }
    std::vector<RunRow> out;
    for (const auto& row : runs.rows) {
        RunRow x;
        x.date = CellText(row[1]);
        x.kind = CellText(row[2]);
        x.file = CellText(row[3]);
        x.record = static_cast<int>(CellInt(row[4]).value_or(0));
        x.fingerprint = CellText(row[5]);
        x.mode = static_cast<int>(CellInt(row[6]).value_or(0));
        x.purpose = OptText(row[7]);
        x.recorded = CellText(row[8]);
        x.registered = CellText(row[9]);
        x.method = CellText(row[10]);
        x.result = OptText(row[11]);
        // Each run id occurs once in runs, so its list can be moved out. A run without figures
        // gets the empty list that operator[] creates.
        x.figures = std::move(byRun[CellInt(row[0]).value_or(0)]);
        out.push_back(std::move(x));
    }
    return out;
}

}  // namespace tarvo::reg
