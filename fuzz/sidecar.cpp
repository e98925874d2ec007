// The lift's values beside a document ("NAME.lif.json") as the program reads
// them, with arbitrary contents; what was read is written back and must read
// back as itself.
#include "analysis/standard/Sidecar.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string Folder() {
    char dir[] = "/tmp/tarvo-fuzz-sidecar-XXXXXX";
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
    static const std::string folder = Folder();
    static const std::string document = folder + "/lift.lif";
    const std::string path = tarvo::standard::SidecarPath(document);
    WriteAll(path, data, size);
    std::string problem;
    const tarvo::standard::LiftParameters lift = tarvo::standard::ReadLiftParameters(path, &problem);
    if (!problem.empty() && problem.find(path) == std::string::npos) std::abort();
    for (const auto& v : {lift.ratedSpeed, lift.ratedLoad})
        if (v && !(*v > 0.0)) std::abort();  // only positive values are taken

    std::string error;
    if (!tarvo::standard::WriteLiftParameters(path, lift, error, {document})) std::abort();
    const tarvo::standard::LiftParameters back = tarvo::standard::ReadLiftParameters(path);
    if (back.ratedSpeed != lift.ratedSpeed || back.ratedLoad != lift.ratedLoad ||
        back.ruleSet != lift.ruleSet)
        std::abort();
    return 0;
}
