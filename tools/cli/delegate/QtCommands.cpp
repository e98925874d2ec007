// The commands that draw with Qt (report, compare, register report) live in a
// helper program, tarvo-cli-qt, so that every other command starts without
// loading Qt. Here they are registered under their usual names and hand the
// whole command line over to the helper, which answers, prints and exits as
// tarvo-cli would.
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

// The directory of this executable.
std::string OwnDirectory() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string path(buf, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Beside tarvo-cli in a build tree; under libexec when installed.
std::string HelperPath() {
    const std::string dir = OwnDirectory();
    const std::string candidates[] = {dir + "/tarvo-cli-qt", dir + "/../libexec/tarvo/tarvo-cli-qt"};
    for (const std::string& c : candidates)
        if (access(c.c_str(), X_OK) == 0) return c;
    return candidates[1];
}

// Hands the command line over to the helper; returns only when it cannot
// be started. words: what follows the program's name.
int RunInHelper(const std::string& command, const std::vector<std::string>& words) {
    const std::string helper = HelperPath();
    // The language chosen here, whether from --lang or TARVO_LANG.
    std::vector<std::string> line{"tarvo-cli", words.front(), "--lang", Language()};
    line.insert(line.end(), words.begin() + 1, words.end());
    std::vector<char*> argv;
    for (std::string& w : line) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    execv(helper.c_str(), argv.data());
    return Failed(command, "cannot start " + helper + ": " + std::strerror(errno));
}

Command Delegated(const std::string& name, const std::string& usage) {
    return {name, usage, [name](const Args& args) {
                Args words{name};
                words.insert(words.end(), args.begin(), args.end());
                return RunInHelper(name, words);
            }};
}

// The register is made explicit, so that the helper reads the same one
// whatever its environment.
int DelegateRegisterReport(const std::string& location, const Args& args) {
    Args words{"register", "--db", location, "report"};
    words.insert(words.end(), args.begin(), args.end());
    return RunInHelper("register", words);
}

const Registrar kReport(Delegated("report",
                                  "report FILE.lif --pdf OUT.pdf [--record K] [--standard [--rated-speed V] "
                                  "[--rated-load KG] [--rule-set NAME] [--limits FILE]]"));
const Registrar kCompare(Delegated(
    "compare", "compare FILE.lif[:K[,K...]] ... --png OUT.png [--svg OUT.svg] [--by time|position]"));
const RegisterReportRegistrar kRegisterReport(DelegateRegisterReport);

}  // namespace
}  // namespace tarvo::cli
