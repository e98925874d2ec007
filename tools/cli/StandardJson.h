#pragma once
// tarvo-cli's standard evaluation: the options that enter the lift's values,
// the sidecar beside the document, and the "standard" member of a record's
// JSON object and the extra export columns.
#include <optional>
#include <string>

#include "analysis/standard/Limits.h"
#include "analysis/standard/StandardTypes.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/Json.h"

namespace tarvo::cli {

// Options taking a value, for Positionals().
extern const std::vector<std::string> kStandardValueOptions;

struct StandardSetup {
    bool enabled = false;
    standard::LiftParameters lift;
    standard::Limits limits;
    std::string documentPath;    // for the notes on imported records in its sidecar
    bool entered = false;        // values came from the command line: keep them
    bool commonEntered = false;  // ... and some are not a record's own (purposes are)
};

// Reads --standard, --rated-speed, --rated-load, --rule-set, --limits and
// --test-purpose (the purpose of record --record, else of defaultRecord).
// Values given on the command line are merged with the document's sidecar,
// which supplies the rest. Returns nullopt with the message on a bad option
// (usage true) or an explicitly named limits file that cannot be used.
std::optional<StandardSetup> ReadStandardSetup(const Args& args, const std::string& documentPath,
                                               std::string& error, bool& usage, int defaultRecord = 0);
// Once the command has done its work: keeps the values entered in the
// document's sidecar (and, but for the purposes, as the per-user default).
// False with the message when the sidecar cannot be written.
bool SaveStandardSetup(const StandardSetup& setup, const std::string& documentPath, std::string& error);

// number: the record's number in the document (1-based), for its purpose.
void WriteStandardMember(JsonWriter& json, const CTestData& record, int number, const StandardSetup& setup);

// The export's extra columns: the standard method's curves of one record,
// one row per sample (empty cells where a curve does not exist).
class StandardColumns {
public:
    explicit StandardColumns(const CTestData& record);
    static const char* Header();        // leading comma included
    std::string Row(int sample) const;  // sample 1-based; leading commas included

private:
    standard::StandardResult m_result;
};

}  // namespace tarvo::cli
