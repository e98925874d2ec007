// A limits file as the program reads it: from a file through the side-file
// guard, then parsed and expanded. Whatever the bytes, the reader ends,
// stays within its bounds and gives rule sets that a verdict can use.
#include "analysis/standard/Limits.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string Folder() {
    char dir[] = "/tmp/tarvo-fuzz-limits-XXXXXX";
    if (!::mkdtemp(dir)) std::abort();
    return dir;
}

void WriteAll(const std::string& name, const uint8_t* data, size_t size) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    if (size && ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = Folder() + "/limits.json";
    WriteAll(path, data, size);
    tarvo::standard::Limits limits;
    std::string error;
    const bool read = tarvo::standard::ReadLimitsFile(path, limits, error);
    if (!read && error.find(path) == std::string::npos) std::abort();  // the message names the file
    if (!read) return 0;
    std::size_t rules = 0;
    for (const auto& set : limits.ruleSets) rules += set.rules.size();
    if (rules > 100000) std::abort();  // the bound after expansion
    // Every set judges a record of each kind without trouble.
    tarvo::standard::StandardResult ride;
    ride.kind = tarvo::standard::Kind::Ride;
    tarvo::standard::StandardResult brake;
    brake.kind = tarvo::standard::Kind::Brake;
    tarvo::standard::LiftParameters lift;
    lift.ratedSpeed = 1.75;
    for (const auto& set : limits.ruleSets) {
        lift.ruleSet = set.name;
        tarvo::standard::Judge(ride, limits, lift);
        tarvo::standard::Judge(brake, limits, lift);
    }
    return 0;
}
