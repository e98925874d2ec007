// tarvo-cli register report: handed over to the helper program with the
// register made explicit, so that the helper reads the same one whatever its
// environment.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/cli/CliCommand.h"
#include "tools/cli/CliLanguage.h"
#include "tools/cli/RegisterReportHook.h"

namespace tarvo::cli {
namespace {

// Beside tarvo-cli in a build tree; under libexec when installed.
std::string Helper() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string dir = ".";
    if (n > 0) {
        const std::string self(buf, static_cast<std::size_t>(n));
        const std::size_t slash = self.rfind('/');
        if (slash != std::string::npos) dir = self.substr(0, slash);
    }
    const std::string beside = dir + "/tarvo-cli-qt";
    return access(beside.c_str(), X_OK) == 0 ? beside : dir + "/../libexec/tarvo/tarvo-cli-qt";
}

int Delegate(const std::string& location, const Args& args) {
    const std::string helper = Helper();
    std::vector<std::string> words{"tarvo-cli", "register", "--lang", Language(), "--db", location, "report"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    execv(helper.c_str(), argv.data());
    return Failed("register", "cannot start " + helper + ": " + std::strerror(errno));
}

const RegisterReportRegistrar kDelegate(Delegate);

}  // namespace
}  // namespace tarvo::cli
