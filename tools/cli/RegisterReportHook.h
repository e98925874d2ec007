#pragma once
// `tarvo-cli register report` draws with Qt, so it runs in the helper program
// (tarvo-cli-qt) like the other printing commands. The register command hands
// the verb to whichever implementation the program was linked with: the
// helper's, which prints, or tarvo-cli's, which starts the helper. A build
// without Qt has neither and says so.
#include <string>

#include "tools/cli/CliCommand.h"

namespace tarvo::cli {

// location: the register (never empty); args: what follows "report".
using RegisterReportRunner = int (*)(const std::string& location, const Args& args);

inline RegisterReportRunner& RegisterReportImplementation() {
    static RegisterReportRunner runner = nullptr;
    return runner;
}

struct RegisterReportRegistrar {
    explicit RegisterReportRegistrar(RegisterReportRunner runner) { RegisterReportImplementation() = runner; }
};

inline int RunRegisterReport(const std::string& location, const Args& args) {
    if (RegisterReportRunner run = RegisterReportImplementation()) return run(location, args);
    return Failed("register", "this build prints no reports (it was built without Qt)");
}

}  // namespace tarvo::cli
