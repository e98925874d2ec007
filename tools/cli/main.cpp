// tarvo-cli: the command-line front end on the core.
#include <clocale>
#include <cstdio>
#include <string>

#include "tools/cli/CliCommand.h"
#include "tools/cli/CliLanguage.h"

namespace tarvo::cli {

std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}

std::string OptionValue(const Args& args, const std::string& name, const std::string& fallback) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) return args[i + 1];
    return fallback;
}

bool HasFlag(const Args& args, const std::string& name) {
    for (const auto& a : args)
        if (a == name) return true;
    return false;
}

int Failed(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "tarvo-cli %s: %s\n", command.c_str(), Shown(message).c_str());
    return kExitFailed;
}

int UsageError(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "tarvo-cli %s: %s\n", command.c_str(), Shown(message).c_str());
    return kExitUsage;
}

bool OnlyKnownOptions(const std::string& command, const Args& args,
                      const std::vector<std::string>& valueOptions, const std::vector<std::string>& flags) {
    auto among = [](const std::string& a, const std::vector<std::string>& names) {
        for (const auto& n : names)
            if (a == n) return true;
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (among(a, valueOptions)) {
            if (i + 1 == args.size()) {
                UsageError(command, a + " needs a value");
                return false;
            }
            ++i;
            continue;
        }
        if (a.size() > 1 && a[0] == '-' && !among(a, flags)) {
            UsageError(command, "unknown option " + a);
            return false;
        }
    }
    return true;
}

Args Positionals(const Args& args, const std::vector<std::string>& valueOptions) {
    Args out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool takesValue = false;
        for (const auto& v : valueOptions) takesValue = takesValue || a == v;
        if (takesValue) {
            ++i;
            continue;
        }
        if (a.size() > 1 && a[0] == '-') continue;
        out.push_back(a);
    }
    return out;
}

}  // namespace tarvo::cli

static void PrintUsage(FILE* out) {
    std::fprintf(out, "usage: tarvo-cli [--lang en|zh] COMMAND [ARGS...]\n\nCommands:\n");
    for (const auto& c : tarvo::cli::Registry()) std::fprintf(out, "  tarvo-cli %s\n", c.usage.c_str());
    std::fprintf(out,
                 "\nOptions of every command:\n"
                 "  --lang en|zh   the language of the program's Chinese texts (messages, reports,\n"
                 "                 charts); Chinese unless TARVO_LANG says otherwise\n");
}

int main(int argc, char** argv) {
    // The user's locale, as the Qt commands get it from their application
    // object: the system's own messages follow it, and every number this
    // program writes or reads is decimal-point text whatever it says.
    std::setlocale(LC_ALL, "");
    tarvo::cli::Args args(argv + 1, argv + argc);
    std::string error;
    if (!tarvo::cli::ChooseLanguage(args, error)) {
        std::fprintf(stderr, "tarvo-cli: %s\n", error.c_str());
        return tarvo::cli::kExitUsage;
    }
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        PrintUsage(args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    const std::string name = args[0];
    for (const auto& c : tarvo::cli::Registry()) {
        if (c.name == name) return c.run(tarvo::cli::Args(args.begin() + 1, args.end()));
    }
    std::fprintf(stderr, "tarvo-cli %s: unknown command\n", name.c_str());
    PrintUsage(stderr);
    return tarvo::cli::kExitUsage;
}
