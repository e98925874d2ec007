#pragma once
// Importing .lif files into the register: every record of every file (folders
// walked) becomes a run of the lift's inspection of its date, analysed as a
// finished run and by the standard method with the lift's own values.
#include <optional>
#include <string>
#include <vector>

#include "register/Register.h"

namespace tarvo::reg {

struct ImportFailure {
    std::string file;
    std::string reason;
};

struct ImportReport {
    int imported = 0;
    int already = 0;
    std::vector<ImportFailure> failed;
    // Where the time went: reading and analysing the files, and the register.
    double analyseSeconds = 0.0;
    double storeSeconds = 0.0;
};

struct ImportRequest {
    // Every file goes to this lift; when empty, each file goes to the lift
    // whose registration code names the nearest of its folders.
    std::string liftCode;
    std::optional<std::string> date;  // YYYY-MM-DD; else each record's own test date
    std::string kind = "periodic";
    std::string inspector, notes;    // set on the inspections that get runs; empty: left as they are
    std::vector<std::string> paths;  // files and folders
    // Only these records (1-based) of each file; every record when empty.
    std::vector<int> records;
    // The purpose of every run imported, chosen before the run was recorded;
    // otherwise the sidecar's (or "ride" for a ride record).
    std::optional<std::string> purpose;
};

// The inspection kinds the register knows.
const std::vector<std::string>& InspectionKinds();

// "YYYY-MM-DD" of a real calendar day, or nullopt.
std::optional<std::string> IsoDate(const std::string& text);
// The date a record's test-date text names ("2024.05.03", "2024-5-3", ...).
std::optional<std::string> RecordDate(const std::string& testDate);

// The registration code among codes that names the nearest folder of file
// (its own folder first, then the ones above), or empty.
std::string LiftOfFolder(const std::string& file, const std::vector<std::string>& codes);

// False with the reason when the lift given is unknown, no lift is
// registered at all, or the register is read-only; otherwise the report (a
// file that cannot be imported, or whose lift cannot be told, is listed in
// failed).
bool ImportFiles(Register& reg, const ImportRequest& request, ImportReport& report, std::string& error);

}  // namespace tarvo::reg
