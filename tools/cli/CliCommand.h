#pragma once
// tarvo-cli's subcommands register themselves here, one file per command
// group, so that main() stays a dispatcher.
#include <functional>
#include <string>
#include <vector>

namespace tarvo::cli {

using Args = std::vector<std::string>;  // arguments after the command name

struct Command {
    std::string name;
    std::string usage;  // one line for --help, e.g. "info FILE.lif"
    std::function<int(const Args&)> run;
};

std::vector<Command>& Registry();

struct Registrar {
    explicit Registrar(Command command) { Registry().push_back(std::move(command)); }
};

// Value of "--name VALUE" in args, or fallback when absent.
std::string OptionValue(const Args& args, const std::string& name, const std::string& fallback = "");
bool HasFlag(const Args& args, const std::string& name);
// Arguments that are neither options nor option values ("--x V" pairs are
// skipped for the names in valueOptions).
Args Positionals(const Args& args, const std::vector<std::string>& valueOptions);

}  // namespace tarvo::cli
