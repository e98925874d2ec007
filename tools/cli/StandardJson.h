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
    bool entered = false;  // values came from the command line: keep them
};

// Reads --standard, --rated-speed, --rated-load, --rule-set and --limits.
// Values given on the command line are merged with the document's sidecar,
// which supplies the rest. Returns nullopt with the message on a bad option
// (usage true) or an explicitly named limits file that cannot be used.
std::optional<StandardSetup> ReadStandardSetup(const Args& args, const std::string& documentPath,
                                               std::string& error, bool& usage);
// Once the command has done its work: keeps the values entered in the
// document's sidecar (and as the per-user default). False with the message
// when the sidecar cannot be written.
bool SaveStandardSetup(const StandardSetup& setup, const std::string& documentPath, std::string& error);

void WriteStandardMember(JsonWriter& json, const CTestData& record, const StandardSetup& setup);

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
