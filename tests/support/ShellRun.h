#pragma once
// Runs a shell command line for a test and gives back its exit status and
// what it wrote to its standard output (redirections in the command line
// decide where the errors go). tarvo-cli is found in the build tree.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace tarvo::test {

struct ShellResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;
};

inline ShellResult RunShell(const std::string& command) {
    ShellResult r;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The tarvo-cli of this build; a test that needs it fails when it is missing.
inline std::string TarvoCli() {
    const std::string exe = std::string(TARVO_BINARY_DIR) + "/tools/tarvo-cli";
    if (!std::filesystem::exists(exe)) ADD_FAILURE() << exe << " is missing: build the tarvo-cli target";
    return exe;
}

}  // namespace tarvo::test
