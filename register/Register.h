#pragma once
// The inspection register: lifts, their inspections and the runs recorded in
// them, with the figures and verdicts the analysis gave each run. One code
// path over either engine (an SQLite file or a shared PostgreSQL database).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "register/SqlConnection.h"

namespace tarvo::reg {

// The schema version this program writes; older registers are brought
// forward when opened, newer ones are opened read-only.
int SchemaVersion();

struct Lift {
    std::string code;  // the registration code on the lift's certificate
    std::string site, address, building, owner, maker, model;
    std::string type;  // traction, hydraulic, other; empty: not entered
    std::optional<double> ratedSpeed, ratedLoad;
    std::optional<long long> floors, yearCommissioned;
    std::string ruleSet;
};

struct RunSummary {
    std::string file;
    int record = 0;
    std::string fingerprint;
    std::optional<std::string> purpose;
    std::optional<std::string> result;  // pass, fail, not applicable; nullopt: no verdict
    int mode = 0;
    std::string recorded;  // the record's own test date, YYYY-MM-DD, or empty
};

struct Inspection {
    long long id = 0;
    std::string date;  // YYYY-MM-DD
    std::string kind;
    std::string inspector, notes;
    std::optional<std::string> result;
    std::vector<RunSummary> runs;
};

// One figure of one run.
struct RunFigure {
    std::string name;                   // a key of the standard figures or a classic figure's JSON name
    std::optional<double> value;        // nullopt: not applicable
    std::optional<std::string> result;  // the verdict, when a rule covers the figure
    std::string reason;                 // why not applicable
    bool classic = false;               // single precision, as the record keeps it
};

// A run ready to be stored: everything the analysis says of one record.
struct NewRun {
    int record = 0;
    std::string fingerprint;
    int mode = 0;
    std::optional<std::string> purpose;
    std::string recorded;  // YYYY-MM-DD or empty
    std::string date;      // the inspection's date
    std::string method;    // the standard method's name and version
    std::string kind;      // ride, brake, none
    std::optional<std::string> result;
    std::vector<RunFigure> figures;
    // Found in the register before it was analysed: only its place (file
    // and record) is stored, and nothing else of it was filled in.
    bool known = false;
};

struct InspectionOfLift {
    std::string liftCode;
    Inspection inspection;
};

// One point of a trend, its texts read from the TrendPoints that hold it
// (valid while those live).
struct TrendPoint {
    std::string_view date;
    std::optional<double> value;
    std::optional<std::string_view> result;
    std::string_view file;
    int record = 0;
};

// A lift's figure over the years, in date order. A long trend holds a
// hundred thousand points: they are kept in a compact form (the paths one
// after the other in one text, each date and result once) and handed out
// as TrendPoints, instead of as that many separate strings to allocate.
class TrendPoints {
public:
    std::size_t size() const { return m_points.size(); }
    bool empty() const { return m_points.empty(); }
    TrendPoint operator[](std::size_t i) const;
    TrendPoint front() const { return (*this)[0]; }
    TrendPoint back() const { return (*this)[size() - 1]; }

    class Iterator {
    public:
        Iterator(const TrendPoints& of, std::size_t at) : m_of(&of), m_at(at) {}
        TrendPoint operator*() const { return (*m_of)[m_at]; }
        Iterator& operator++() {
            ++m_at;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_at != other.m_at; }

    private:
        const TrendPoints* m_of;
        std::size_t m_at;
    };
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, size()); }

private:
    friend class Register;
    static constexpr std::uint32_t kNoResult = UINT32_MAX;
    struct Stored {
        double value = 0.0;
        std::size_t fileAt = 0;  // where its path starts in m_paths
        std::uint32_t fileSize = 0;
        std::uint32_t date = 0;    // index in m_dates
        std::uint32_t result = 0;  // index in m_results, or kNoResult
        std::int32_t record = 0;
        bool hasValue = false;
    };
    std::vector<Stored> m_points;
    std::string m_paths;
    std::vector<std::string> m_dates, m_results;
};

// One run with all its figures, for the export.
struct RunRow {
    std::string date, kind, file, fingerprint, recorded, registered, method;
    int record = 0, mode = 0;
    std::optional<std::string> purpose, result;
    std::vector<RunFigure> figures;
};

struct StoreOutcome {
    bool ok = true;
    bool retry = false;  // the engine asked for the transaction again
    std::string error;
    int imported = 0;
    int already = 0;
    // A run given as known was gone by the time the file was stored (an
    // inspection was edited meanwhile): analyse the file again and store it.
    bool stale = false;
};

// ---- import: what an import records on the inspections it adds runs to ----
struct InspectionFields {
    std::string kind = "periodic";
    std::string inspector, notes;  // empty: left as they are
};

// The statement a trend reads with: the lift's id, the figure's name and,
// withPurpose, the purpose as its parameters. Shown so that its plan can be
// looked at.
std::string TrendQuery(bool withPurpose);
// ---- end import ----

class Register {
public:
    // Opens the register at location: "postgresql://..." or "postgres://..."
    // (or a libpq "key=value" string starting with "dbname=" / "host=") for
    // PostgreSQL, otherwise an SQLite file, created with its folder when
    // missing. A file or database that is not a register is refused and left
    // untouched. A register of a newer schema opens read-only; then
    // ReadOnlyReason() says so and every change is refused.
    static std::unique_ptr<Register> Open(const std::string& location, std::string& error);

    const std::string& ReadOnlyReason() const { return m_readOnly; }
    Engine Kind() const { return m_db->Kind(); }

    bool AddLift(const Lift& lift, std::string& error);
    std::optional<Lift> FindLift(const std::string& code, std::string& error);
    // Every lift, or those whose code, site, address, building, owner, maker
    // or model contains text (ignoring ASCII case), by code.
    std::optional<std::vector<Lift>> Lifts(const std::string& text, std::string& error);
    std::optional<std::vector<Inspection>> Inspections(const std::string& code, std::string& error);

    // Stores the runs of one file in one transaction: all of them or, on any
    // failure, none. A run whose fingerprint is stored already is counted in
    // `already` (and its file path updated when the file has moved).
    // An inspection this makes and that ends with no run of its own (each of
    // its runs was stored by another program a moment before) is not kept.
    // The inspector and notes given are set on every inspection a run is
    // added to. The trends' packs of the runs are made by PackTrends().
    StoreOutcome StoreFile(const std::string& code, const InspectionFields& inspection,
                           const std::string& file, const std::vector<NewRun>& runs);

    // Makes whole the trend packs that stores and edits by hand left stale
    // (register/TrendPacks.h). StoreFile leaves them to this, so that an
    // import of many files into one inspection day packs that day once, not
    // once per file; until then trends read the points themselves.
    bool PackTrends(std::string& error);

    // Whether a run of that fingerprint is stored (nullopt when the register
    // cannot be read).
    std::optional<bool> HasRun(const std::string& fingerprint);

    std::optional<TrendPoints> Trend(const std::string& code, const std::string& figure,
                                     const std::optional<std::string>& purpose, std::string& error);
    std::optional<std::vector<RunRow>> Runs(const std::string& code, std::string& error);

    // ---- Edits made from the window (register/RegisterEdits.cpp) ----------
    // Starts the lift's inspection of that date (YYYY-MM-DD) and kind (one of
    // InspectionKinds()); when the lift has one of that date and kind
    // already, that one is continued. Its id, or nullopt with the reason.
    std::optional<long long> StartInspection(const std::string& code, const std::string& date,
                                             const std::string& kind, const std::string& inspector,
                                             const std::string& notes, std::string& error);
    // Writes every value of the lift of lift.code (the code itself stays).
    bool UpdateLift(const Lift& lift, std::string& error);
    // Sets who carried out the inspection and its notes (empty: none).
    bool UpdateInspectionNotes(long long id, const std::string& inspector, const std::string& notes,
                               std::string& error);
    // One inspection with its runs, and the code of its lift.
    std::optional<InspectionOfLift> InspectionById(long long id, std::string& error);
    // Moves the run of that fingerprint into another inspection of the same
    // lift, or takes it out of the register (its .lif record stays as it
    // is); the results of the inspections concerned are worked out again.
    bool MoveRun(const std::string& fingerprint, long long inspectionId, std::string& error);
    bool RemoveRun(const std::string& fingerprint, std::string& error);
    // ---- end of the window's edits -------------------------------------

    // The connection, for tests and benchmarks that need to look underneath.
    SqlConnection& Connection() { return *m_db; }

private:
    bool UpdateInspectionResult(long long inspectionId, std::string& error);
    explicit Register(std::unique_ptr<SqlConnection> db) : m_db(std::move(db)) {}
    bool Writable(std::string& error) const;
    StoreOutcome StoreFileOnce(long long liftId, const InspectionFields& inspection, const std::string& file,
                               const std::vector<NewRun>& runs);

    std::unique_ptr<SqlConnection> m_db;
    std::string m_location;
    std::string m_readOnly;
};

// ---- One inspection whole, for its report (register/RegisterReport.cpp) ----

// A run of an inspection with everything the register keeps of it.
struct InspectionRun {
    std::string file, fingerprint, recorded, registered, method;
    std::string kind;  // ride, brake, none: what the analysis took the record for
    int record = 0, mode = 0;
    std::optional<std::string> purpose, result;
    std::vector<RunFigure> figures;  // in the analysis's order
};

struct InspectionDetail {
    Lift lift;
    Inspection inspection;  // its runs are in `runs` below, not in inspection.runs
    std::vector<InspectionRun> runs;
};

// The inspection of that id with its lift and its runs (by recording date,
// file and record); nullopt with the reason when there is none or the
// register cannot be read.
std::optional<InspectionDetail> ReadInspection(Register& reg, long long id, std::string& error);

// ---- end of the inspection report's block ----

// ---- Trying a register's location before it is chosen (RegisterEdits.cpp) --
enum class LocationProblem {
    None,           // a register this program can use (or a new file it will create)
    NoServer,       // nothing listens at the address
    Refused,        // the server turned the connection away
    WrongPassword,  // the server wants a password and none, or a wrong one, was found
    NoDatabase,     // the server has no database of that name
    PasswordGiven,  // the address holds a password, which is never kept
    NotRegister,    // a file or database of something else
    NewerSchema,    // written by a newer program: usable read-only
    Other
};
struct LocationCheck {
    LocationProblem problem = LocationProblem::None;
    std::string message;  // what is wrong, plainly, or what was found
};
// Looks at the location without changing anything there: no file or table
// is created, whatever the answer.
LocationCheck CheckLocation(const std::string& location);
// Whether a PostgreSQL location carries a password (which is never kept).
bool LocationHoldsPassword(const std::string& location);
// The problem an engine's connection error names.
LocationProblem ClassifyConnectionError(const std::string& error);

// True for a location that names a PostgreSQL database.
bool IsPostgresLocation(const std::string& location);

// $TARVO_REGISTER, else $XDG_DATA_HOME/tarvo/register.sqlite, else
// ~/.local/share/tarvo/register.sqlite.
std::string DefaultRegisterLocation();

}  // namespace tarvo::reg
