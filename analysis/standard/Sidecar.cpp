#include "analysis/standard/Sidecar.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "analysis/standard/JsonText.h"
#include "analysis/standard/JsonValue.h"

namespace tarvo::standard {

std::string SidecarPath(const std::string& documentPath) {
    return documentPath + ".json";
}

std::string UserConfigDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/tarvo";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/tarvo";
    return {};
}

std::string UserDefaultsPath() {
    const std::string dir = UserConfigDir();
    return dir.empty() ? std::string() : dir + "/lift.json";
}

LiftParameters ReadLiftParameters(const std::string& path) {
    LiftParameters lift;
    std::ifstream in(path, std::ios::binary);
    if (!in) return lift;
    std::ostringstream s;
    s << in.rdbuf();
    JsonValue root;
    std::string error;
    if (s.str().size() > 65536 || !ParseJson(s.str(), root, error) || !root.IsObject()) return lift;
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

bool WriteLiftParameters(const std::string& path, const LiftParameters& lift, std::string& error) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        // Create the folder (and its parent) for the per-user file.
        const std::string dir = path.substr(0, slash);
        const std::size_t up = dir.rfind('/');
        if (up != std::string::npos && up > 0) ::mkdir(dir.substr(0, up).c_str(), 0755);
        ::mkdir(dir.c_str(), 0755);
    }
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    // Other keys of the file (notes on imported records) stay.
    const std::string text = WithMembersKept(path, LiftParametersText(lift));
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    int err = errno;
    ok = ok && ::fsync(fd) == 0;
    if (ok) err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        std::remove(tmp.c_str());
        error = "could not write " + path + ": " + std::strerror(err);
    }
    return ok;
}

}  // namespace tarvo::standard
