// What the register window changes: inspections started by hand, a lift's
// values, runs moved or taken out; and a look at a location before the user
// chooses it as the register.
#include <libpq-fe.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "platform/Messages.h"
#include "register/Import.h"
#include "register/Register.h"
#include "register/Schema.h"
#include "register/TrendPacks.h"

namespace tarvo::reg {
namespace {

// Turns empty text into NULL, so a value that was not entered is stored as missing and not as an
// empty string. The overloads below do the same for absent numbers.
SqlParam Opt(const std::string& s) {
    return s.empty() ? SqlParam(nullptr) : SqlParam(s);
}
// The test is whether a number is present, not whether it is zero: a value of 0 is stored as 0,
// and only nullopt becomes NULL.
SqlParam Opt(const std::optional<double>& v) {
    return v ? SqlParam(*v) : SqlParam(nullptr);
}
SqlParam Opt(const std::optional<long long>& v) {
    return v ? SqlParam(*v) : SqlParam(nullptr);
}

// Ends an open transaction on whichever path leaves the scope. It holds a reference, so the
// connection must outlive it, and done must be set once the transaction is committed or a ROLLBACK
// follows. The result of that ROLLBACK is ignored, since a destructor has nobody to report it to.
struct Rollback {
    SqlConnection& db;
    bool done = false;
    ~Rollback() {
        if (!done) db.Exec("ROLLBACK", {});
    }
};

// How a change made inside a write transaction ended.
enum class Change {
    Done,       // commit it
    Unchanged,  // nothing to do: succeed without writing
    Refused,    // the change found its own reason (in error); nothing is written
    Failed,     // a write failed (the database's words in error); nothing is written
};

// One change of the register, all or nothing: the write is begun, change()
// runs, and only a Done change is committed; every other end rolls back.
// failed is the message of a change that failed ("cannot move the run: %1").
template <class ChangeFn>
bool ChangeInOneWrite(SqlConnection& db, Msg failed, std::string& error, ChangeFn change) {
    // A begin that fails returns before the guard exists, because there is no transaction to roll
    // back yet.
    SqlResult r = db.BeginWrite();
    if (!r.ok) {
        error = Text(Msg::RegCannotChange, {r.error});
        return false;
    }
    Rollback guard{db};
    // The change writes its reason straight into the caller's error. A Refused reason is left as
    // it stands, being a whole sentence already; a Failed one holds only the database's words and
    // is put into the failed message as its %1.
    switch (change(error)) {
        // Returning here leaves the guard undone, so the transaction is closed by a ROLLBACK
        // although the caller sees success.
        case Change::Unchanged:
            return true;
        case Change::Refused:
            return false;
        case Change::Failed:
            error = Text(failed, {error});
            return false;
        case Change::Done:
            break;
    }
    // The packs are refreshed inside the same transaction as the change. If the refresh fails,
    // COMMIT is skipped and the change is undone with it, so the two are stored together or not at
    // all.
    r = RefreshTrendPacks(db);
    if (r.ok) r = db.Exec("COMMIT", {});
    if (!r.ok) {
        error = Text(failed, {r.error});
        return false;
    }
    // Set only after COMMIT has succeeded; a COMMIT that fails still gets its ROLLBACK from the
    // guard.
    guard.done = true;
    return true;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The value a libpq connection string gives a keyword ("" when none, or
// when the string does not parse).
std::string ConninfoValue(const std::string& location, const char* keyword) {
    // libpq allocates both the option list and the error text, so both go back through its own
    // free functions, which accept null. A string that does not parse gives a null list, the loop
    // is skipped and the result is "".
    char* parseError = nullptr;
    PQconninfoOption* options = PQconninfoParse(location.c_str(), &parseError);
    PQfreemem(parseError);
    std::string out;
    // The array ends with an entry whose keyword is null. Keywords the string does not mention are
    // listed too, with a null val, hence the check before copying.
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (std::string(o->keyword) == keyword && o->val) out = o->val;
    PQconninfoFree(options);
    return out;
}

// A server that does not answer is given a few seconds, not the minutes a
// lost TCP connection takes: the user is waiting for the answer.
std::string WithConnectTimeout(const std::string& location) {
    if (!ConninfoValue(location, "connect_timeout").empty()) return location;
    if (location.find("://") == std::string::npos) return location + " connect_timeout=5";
    return location + (location.find('?') == std::string::npos ? "?" : "&") + "connect_timeout=5";
}

}  // namespace

// Runs an empty change through the common write path. It has to answer Done: with Unchanged the
// helper would return before it reaches the refresh.
bool Register::PackTrends(std::string& error) {
    if (!Writable(error)) return false;
    // Every change made through ChangeInOneWrite packs what it left stale
    // before it commits; this one changes nothing else.
    return ChangeInOneWrite(*m_db, Msg::RegCannotChange, error, [](std::string&) { return Change::Done; });
}

// The date and kind are checked before the database is asked anything, so a bad value is refused
// with its own message. Calling this twice with the same lift, date and kind gives the same id
// both times.
std::optional<long long> Register::StartInspection(const std::string& code, const std::string& date,
                                                   const std::string& kind, const std::string& inspector,
                                                   const std::string& notes, std::string& error) {
    if (!Writable(error)) return std::nullopt;
    if (!IsoDate(date)) {
        error = Text(Msg::RegNotADate, {date});
        return std::nullopt;
    }
    const auto& kinds = InspectionKinds();
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
        error = Text(Msg::RegNotAnInspectionKind, {kind});
        return std::nullopt;
    }
    SqlResult lift = m_db->Exec("SELECT id FROM lifts WHERE code = ?", {code});
    if (!lift.ok || lift.rows.empty()) {
        error = lift.ok ? Text(Msg::RegNoLiftWithCode, {code}) : lift.error;
        return std::nullopt;
    }
    const long long liftId = CellInt(lift.rows[0][0]).value_or(0);
    // An inspection of that date and kind that exists already is continued
    // as it is: what its inspector wrote stays.
    SqlResult r = m_db->Exec(
        "INSERT INTO inspections (lift_id, date, kind, inspector, notes) VALUES (?, ?, ?, ?, ?) ON CONFLICT "
        "(lift_id, date, kind) DO NOTHING",
        {liftId, date, kind, Opt(inspector), Opt(notes)});
    // The id is read back with a second statement because an insert that meets a conflict and does
    // nothing returns no row. This way a new inspection and a continued one are found alike.
    if (r.ok)
        r = m_db->Exec("SELECT id FROM inspections WHERE lift_id = ? AND date = ? AND kind = ?",
                       {liftId, date, kind});
    if (!r.ok || r.rows.empty()) {
        error = Text(Msg::RegCannotStartInspection, {r.ok ? Text(Msg::RegNotStored) : r.error});
        return std::nullopt;
    }
    return CellInt(r.rows[0][0]);
}

// Overwrites all twelve columns, and empty fields become NULL, so the caller must pass a complete
// Lift; one with only the changed field filled in would erase the rest. The parameters are bound
// by position and must stay in the order of the SET list, with the code last.
bool Register::UpdateLift(const Lift& l, std::string& error) {
    if (!Writable(error)) return false;
    SqlResult r = m_db->Exec(
        "UPDATE lifts SET site = ?, address = ?, building = ?, owner = ?, maker = ?, model = ?, type = ?, "
        "rated_speed = ?, rated_load = ?, floors = ?, year_commissioned = ?, rule_set = ? WHERE code = ? "
        "RETURNING id",
        {Opt(l.site), Opt(l.address), Opt(l.building), Opt(l.owner), Opt(l.maker), Opt(l.model), Opt(l.type),
         Opt(l.ratedSpeed), Opt(l.ratedLoad), Opt(l.floors), Opt(l.yearCommissioned), Opt(l.ruleSet),
         l.code});
    if (!r.ok) {
        error = Text(Msg::RegCannotChangeLift, {r.error});
        return false;
    }
    // An UPDATE that matches no row is not an error to the database. RETURNING id makes the
    // difference visible: no row back means no lift has that code.
    if (r.rows.empty()) {
        error = Text(Msg::RegNoLiftWithCode, {l.code});
        return false;
    }
    return true;
}

// Both texts are replaced together, so a caller changing one must pass the other's present value
// too. An id that matches nothing is recognised by the empty RETURNING, as in UpdateLift.
bool Register::UpdateInspectionNotes(long long id, const std::string& inspector, const std::string& notes,
                                     std::string& error) {
    if (!Writable(error)) return false;
    const SqlResult r =
        m_db->Exec("UPDATE inspections SET inspector = ?, notes = ? WHERE id = ? RETURNING id",
                   {Opt(inspector), Opt(notes), id});
    if (!r.ok) {
        error = Text(Msg::RegCannotChange, {r.error});
        return false;
    }
    if (r.rows.empty()) {
        error = Text(Msg::RegNoInspection, {std::to_string(id)});
        return false;
    }
    return true;
}

// Finds the lift's code first, then reads all of that lift's inspections through Inspections() and
// picks out the one with this id, so its runs are filled in the same way as in the lift's list.
std::optional<InspectionOfLift> Register::InspectionById(long long id, std::string& error) {
    SqlResult r =
        m_db->Exec("SELECT l.code FROM inspections i JOIN lifts l ON l.id = i.lift_id WHERE i.id = ?", {id});
    if (!r.ok) {
        error = Text(Msg::RegCannotRead, {r.error});
        return std::nullopt;
    }
    if (r.rows.empty()) {
        error = Text(Msg::RegNoInspection, {std::to_string(id)});
        return std::nullopt;
    }
    InspectionOfLift out;
    out.liftCode = CellText(r.rows[0][0]);
    const auto all = Inspections(out.liftCode, error);
    if (!all) return std::nullopt;
    for (const Inspection& i : *all)
        if (i.id == id) {
            out.inspection = i;
            return out;
        }
    // Reached when the first query found the inspection but the list read after it no longer holds
    // it; the two reads are not in one transaction.
    error = Text(Msg::RegNoInspection, {std::to_string(id)});
    return std::nullopt;
}

// The CASE takes the first branch that holds, so the order fail, pass, not applicable is the rule
// itself: runs of "pass" and "not applicable" give "pass", and one "fail" more gives "fail". Runs
// without a verdict match no branch, and if there are no others the result becomes NULL. Must be
// called after the runs have been changed, as it reads them from the table.
bool Register::UpdateInspectionResult(long long id, std::string& error) {
    // As an import gives it: failed when any run failed, passed when any
    // passed and none failed; no runs, no result.
    const SqlResult r = m_db->Exec(
        "UPDATE inspections SET result = CASE WHEN EXISTS (SELECT 1 FROM runs WHERE inspection_id = ? AND "
        "result = 'fail') THEN 'fail' WHEN EXISTS (SELECT 1 FROM runs WHERE inspection_id = ? AND result = "
        "'pass') THEN 'pass' WHEN EXISTS (SELECT 1 FROM runs WHERE inspection_id = ? AND result = 'not "
        "applicable') THEN 'not applicable' ELSE NULL END WHERE id = ?",
        {id, id, id, id});
    // Only the database's words are passed on; the callers answer Failed, and ChangeInOneWrite
    // puts the message around them.
    if (!r.ok) error = r.error;
    return r.ok;
}

// All checks and writes happen within one write transaction, so the run and both inspections are
// judged and changed together. The run is found by fingerprint, the inspection by id.
bool Register::MoveRun(const std::string& fingerprint, long long inspectionId, std::string& error) {
    if (!Writable(error)) return false;
    return ChangeInOneWrite(*m_db, Msg::RegCannotMoveRun, error, [&](std::string& why) {
        SqlResult r = m_db->Exec(
            "SELECT r.inspection_id, i.lift_id FROM runs r JOIN inspections i ON i.id = r.inspection_id "
            "WHERE "
            "r.fingerprint = ?",
            {fingerprint});
        // When the first query failed, its result is carried over as the target's, so the one
        // check below covers both queries.
        SqlResult target =
            r.ok ? m_db->Exec("SELECT lift_id FROM inspections WHERE id = ?", {inspectionId}) : r;
        if (!target.ok) {
            why = Text(Msg::RegCannotRead, {target.error});
            return Change::Refused;
        }
        if (r.rows.empty()) {
            why = Text(Msg::RegRunNotRegistered);
            return Change::Refused;
        }
        if (target.rows.empty()) {
            why = Text(Msg::RegNoInspection, {std::to_string(inspectionId)});
            return Change::Refused;
        }
        // A run belongs to the lift it was recorded on; only its inspection changes.
        if (CellText(r.rows[0][1]) != CellText(target.rows[0][0])) {
            why = Text(Msg::RegRunOfAnotherLift);
            return Change::Refused;
        }
        // Kept before r is reused for the update: afterwards the run's row names only the new
        // inspection, and the old one needs its result worked out again.
        const long long from = CellInt(r.rows[0][0]).value_or(0);
        if (from == inspectionId) return Change::Unchanged;
        r = m_db->Exec("UPDATE runs SET inspection_id = ? WHERE fingerprint = ?",
                       {inspectionId, fingerprint});
        if (!r.ok) {
            why = r.error;
            return Change::Failed;
        }
        // Both inspections are recalculated, since either may change. Moving the only "fail" out
        // of an inspection that also has a "pass" turns it to "pass", while the one receiving it
        // becomes "fail". If either update fails, the move is rolled back too.
        return UpdateInspectionResult(from, why) && UpdateInspectionResult(inspectionId, why)
                   ? Change::Done
                   : Change::Failed;
    });
}

bool Register::RemoveRun(const std::string& fingerprint, std::string& error) {
    if (!Writable(error)) return false;
    return ChangeInOneWrite(*m_db, Msg::RegCannotRemoveRun, error, [&](std::string& why) {
        // Reads the run's inspection along with its id, because once the row is deleted nothing
        // tells which inspection to recalculate.
        SqlResult r = m_db->Exec("SELECT id, inspection_id FROM runs WHERE fingerprint = ?", {fingerprint});
        if (!r.ok) {
            why = Text(Msg::RegCannotRead, {r.error});
            return Change::Refused;
        }
        if (r.rows.empty()) {
            why = Text(Msg::RegRunNotRegistered);
            return Change::Refused;
        }
        const long long run = CellInt(r.rows[0][0]).value_or(0);
        const long long inspection = CellInt(r.rows[0][1]).value_or(0);
        // The figures go before the run they refer to, so no figure is left pointing at a run that
        // is gone.
        r = m_db->Exec("DELETE FROM run_figures WHERE run_id = ?", {run});
        if (r.ok) r = m_db->Exec("DELETE FROM runs WHERE id = ?", {run});
        if (!r.ok) {
            why = r.error;
            return Change::Failed;
        }
        // Taking out the last run leaves the inspection in place, with its result set to NULL.
        return UpdateInspectionResult(inspection, why) ? Change::Done : Change::Failed;
    });
}

// A file path is never handed to the libpq parser. Only a password written in the location itself
// counts; one that libpq would take from its environment or password file is not in the parsed
// string.
bool LocationHoldsPassword(const std::string& location) {
    return IsPostgresLocation(location) && !ConninfoValue(location, "password").empty();
}

// Goes by the wording of the message, lowered first, so every fragment below must be written in
// lower case. The first match wins, and text that matches nothing is Other.
LocationProblem ClassifyConnectionError(const std::string& error) {
    const std::string e = Lower(error);
    if (Contains(e, "holds a password")) return LocationProblem::PasswordGiven;
    if (Contains(e, "password authentication failed") || Contains(e, "no password supplied") ||
        Contains(e, "fe_sendauth"))
        return LocationProblem::WrongPassword;
    if (Contains(e, "connection refused")) return LocationProblem::Refused;
    if (Contains(e, "no such file or directory") || Contains(e, "could not translate host name") ||
        Contains(e, "timeout expired") || Contains(e, "no route to host") ||
        Contains(e, "network is unreachable"))
        return LocationProblem::NoServer;
    // Both fragments are needed: a missing role is also reported as "does not exist", and that
    // case belongs to the test after this one.
    if (Contains(e, "database") && Contains(e, "does not exist")) return LocationProblem::NoDatabase;
    // The server was reached but turned this user or host away.
    if (Contains(e, "pg_hba.conf") || Contains(e, "role") || Contains(e, "permission denied"))
        return LocationProblem::Refused;
    return LocationProblem::Other;
}

// Each step rules out one kind of unusable location and returns at once. The problem starts as
// None, so a return that sets only the message means the location can be used.
LocationCheck CheckLocation(const std::string& location) {
    LocationCheck out;
    const bool postgres = IsPostgresLocation(location);
    if (location.empty()) {
        out.problem = LocationProblem::Other;
        out.message = Text(Msg::RegLocationNone);
        return out;
    }
    if (!postgres) {
        struct stat st {};
        // A path with nothing there is answered before any attempt to open it, and counts as a new
        // register. stat follows symbolic links, so a link to a regular file passes the next check
        // while a folder does not.
        if (::stat(location.c_str(), &st) != 0) {
            out.message = Text(Msg::RegLocationNew, {location});
            return out;
        }
        if (!S_ISREG(st.st_mode)) {
            out.problem = LocationProblem::NotRegister;
            out.message = Text(Msg::RegLocationNotFile, {location});
            return out;
        }
    }
    std::string error;
    std::unique_ptr<SqlConnection> db = postgres ? OpenPostgres(WithConnectTimeout(location), true, error)
                                                 : OpenSqlite(location, true, error);
    if (!db) {
        // A file that cannot be opened is reported as not a register, whatever the reason; for a
        // server the error text decides.
        out.problem = postgres ? ClassifyConnectionError(error) : LocationProblem::NotRegister;
        // Indexed by the numeric value of LocationProblem, so the entries must keep the order of
        // that enum and grow with it. WrongPassword, for example, is 3 and picks the fourth entry.
        const Msg plainly[] = {Msg::RegCannotConnect, Msg::RegNoServer,      Msg::RegServerRefused,
                               Msg::RegWrongPassword, Msg::RegNoDatabase,    Msg::RegPasswordGiven,
                               Msg::RegNotARegister,  Msg::RegCannotConnect, Msg::RegCannotConnect};
        out.message = Text(plainly[static_cast<int>(out.problem)], {error});
        return out;
    }
    const std::string shown = postgres ? Text(Msg::RegTheDatabase) : location;
    SqlResult tables = db->TableNames();
    if (!tables.ok) {
        out.problem = LocationProblem::NotRegister;
        out.message = Text(Msg::RegDamaged, {shown, tables.error});
        return out;
    }
    // The register_meta table is the mark of a register. Without it, a database with no tables is
    // still usable as a new one, while one with other tables belongs to something else.
    bool meta = false;
    for (const auto& row : tables.rows) meta = meta || CellText(row[0]) == "register_meta";
    if (!meta) {
        if (tables.rows.empty()) {
            out.message = Text(Msg::RegEmptyDatabase, {shown});
            return out;
        }
        out.problem = LocationProblem::NotRegister;
        out.message = Text(Msg::RegOtherProgram, {shown});
        return out;
    }
    SqlResult r = db->Exec("SELECT key, value FROM register_meta", {});
    std::string format;
    std::optional<long long> version;
    for (const auto& row : r.rows) {
        if (CellText(row[0]) == "format") format = CellText(row[1]);
        if (CellText(row[0]) == "schema_version") version = CellInt(row[1]);
    }
    // Another program may have a table of the same name, so the contents are checked as well: a
    // failed query, a different format, or a version that is absent, not a number or below 1 all
    // count as foreign.
    if (!r.ok || format != kRegisterFormat || !version || *version < 1) {
        out.problem = LocationProblem::NotRegister;
        out.message = Text(Msg::RegForeignMeta, {shown});
        return out;
    }
    // Only a higher version is singled out. An older one goes on to the normal answer, as it can
    // be brought forward when the register is opened.
    if (*version > SchemaVersion()) {
        out.problem = LocationProblem::NewerSchema;
        out.message =
            Text(Msg::RegNewerSchema, {shown, std::to_string(*version), std::to_string(SchemaVersion())});
        return out;
    }
    // The count only serves the message: if it cannot be read, "?" is shown and the problem stays
    // None.
    SqlResult lifts = db->Exec("SELECT count(*) FROM lifts", {});
    out.message =
        Text(Msg::RegLiftCount, {lifts.ok && !lifts.rows.empty() ? CellText(lifts.rows[0][0]) : "?"});
    return out;
}

}  // namespace tarvo::reg
