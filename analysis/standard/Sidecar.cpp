/*
 * Keeps the values entered for a lift, and the test purpose of each brake record, in a small JSON
 * file beside the document or in the user's configuration folder. Reading is lenient: what is
 * missing or not understood counts as not entered, and a file that cannot be used gives empty
 * parameters. Writing produces the same keys that reading looks for, and merges them into what the
 * file already holds.
 */
#include "analysis/standard/Sidecar.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "analysis/standard/JsonText.h"
#include "analysis/standard/JsonValue.h"
#include "document/SafeFile.h"

namespace tarvo::standard {

namespace {
// The lift's values and the notes of imported records with room to spare;
// anything larger is not ours.
constexpr std::size_t kMaxSidecarBytes = 1u << 20;  // the import notes of many records fit
}  // namespace

// Appended, not substituted: "a.dat" gives "a.dat.json", so documents differing only in extension
// keep separate values.
std::string SidecarPath(const std::string& documentPath) {
    return documentPath + ".json";
}

std::string UserConfigDir() {
    // A variable set to an empty string counts as unset; otherwise the path would begin at the
    // root folder.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/tarvo";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/tarvo";
    return {};
}

std::string UserDefaultsPath() {
    const std::string dir = UserConfigDir();
    // An empty folder must stay an empty path, or the file would become "/lift.json".
    return dir.empty() ? std::string() : dir + "/lift.json";
}

LiftParameters ReadLiftParameters(const std::string& path, std::string* problem) {
    LiftParameters lift;
    std::string text;
    if (int err = ReadSideFile(path, kMaxSidecarBytes, text)) {
        // A file that does not exist is the normal case of nothing entered yet, so it is not
        // reported.
        if (problem && err != ENOENT) *problem = SideFileError(err, path, kMaxSidecarBytes);
        return lift;
    }
    JsonValue root;
    std::string error;
    if (!ParseJson(text, root, error, BadUtf8::Replace) || !root.IsObject()) {
        // An empty error here means the text parsed but its top level was not an object.
        if (problem) *problem = path + " not used (" + (error.empty() ? "not an object" : error) + ")";
        return lift;
    }
    auto positive = [](const JsonValue& v) -> std::optional<double> {
        if (v.IsNumber() && v.number > 0.0 && std::isfinite(v.number)) return v.number;
        return std::nullopt;
    };
    lift.ratedSpeed = positive(root["rated_speed"]);
    lift.ratedLoad = positive(root["rated_load"]);
    if (root["rule_set"].IsString()) lift.ruleSet = root["rule_set"].text;
    // Per record: {"3": {"purpose": "buffer"}}; a number or purpose not
    // understood is left out.
    for (const auto& [key, value] : root["records"].members) {
        // Digits only and at most six of them keep atoi within int (999999 at most). "0" passes
        // this test but is dropped below, since records count from 1.
        if (key.empty() || key.size() > 6 || key.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const JsonValue& purpose = value["purpose"];
        const int record = std::atoi(key.c_str());
        if (record >= 1 && purpose.IsString() && IsTestPurpose(purpose.text))
            lift.purposes[record] = purpose.text;
    }
    return lift;
}

std::string LiftParametersText(const LiftParameters& lift) {
    std::string t = "{\n";
    t += "  \"rated_speed\": " + (lift.ratedSpeed ? JsonNumber(*lift.ratedSpeed) : "null") + ",\n";
    t += "  \"rated_load\": " + (lift.ratedLoad ? JsonNumber(*lift.ratedLoad) : "null") + ",\n";
    t += "  \"rule_set\": " + (lift.ruleSet.empty() ? std::string("null") : JsonQuote(lift.ruleSet));
    if (!lift.purposes.empty()) {
        t += ",\n  \"records\": {";
        // The separator goes before each entry and changes after the first, so no comma trails the
        // last one, which JSON would not allow.
        const char* comma = "\n";
        for (const auto& [record, purpose] : lift.purposes) {
            t += comma + std::string("    ") + JsonQuote(std::to_string(record)) +
                 ": {\"purpose\": " + JsonQuote(purpose) + "}";
            comma = ",\n";
        }
        t += "\n  }";
    }
    return t + "\n}\n";
}

bool WriteLiftParameters(const std::string& path, const LiftParameters& lift, std::string& error,
                         const std::vector<std::string>& inputs) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        // Create the folder (and its parent) for the per-user file.
        const std::string dir = path.substr(0, slash);
        // Two levels are enough for ~/.config/tarvo/lift.json: first ~/.config, then
        // ~/.config/tarvo. The results of mkdir are ignored because the folders usually exist; a
        // folder that could not be made shows up as a write error below.
        const std::size_t up = dir.rfind('/');
        if (up != std::string::npos && up > 0) ::mkdir(dir.substr(0, up).c_str(), 0700);
        ::mkdir(dir.c_str(), 0700);
    }
    // Other keys of the file (notes on imported records) stay.
    const std::string text = WithMembersKept(path, LiftParametersText(lift));
    if (int err = WriteWholeFile(path, text, inputs)) {
        error = err == kOutputIsInput ? path + " is a file being read; the lift's values were not kept"
                                      : "cannot write " + path + ": " + std::strerror(err);
        return false;
    }
    return true;
}

}  // namespace tarvo::standard
