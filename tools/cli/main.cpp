// tarvo-cli: the command-line front end on the core.
#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "tools/cli/CliCommand.h"
#include "tools/cli/CliLanguage.h"

namespace tarvo::cli {

// The list is built on the first call, so a command registered by a static object in another
// source file finds it ready whatever order those objects are initialised in.
std::vector<Command>& Registry() {
    static std::vector<Command> commands;
    return commands;
}

// The first match wins. The loop stops one word short of the end, so a name standing last, with
// nothing after it, gives the fallback.
std::string OptionValue(const Args& args, const std::string& name, const std::string& fallback) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) return args[i + 1];
    return fallback;
}

// Only plain digits pass, so "+3", "-1" and " 2" are refused. The limit of nine digits keeps atoi
// within int: the largest text, 999999999, still fits in 32 bits. "007" gives 7; "0" passes the
// digit test and is refused by the check below 1.
std::optional<int> RecordNumber(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int n = std::atoi(text.c_str());
    if (n < 1) return std::nullopt;
    return n;
}

bool HasFlag(const Args& args, const std::string& name) {
    for (const auto& a : args)
        if (a == name) return true;
    return false;
}

// Keeps a file name or message from breaking the line or steering the terminal: an escape byte
// 0x1B comes out as the four characters \x1b. Bytes from 0x80 up pass unchanged, so UTF-8 text
// stays readable. A backslash already in the text is not doubled, so the result cannot be turned
// back for certain.
std::string EscapeControls(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", u);
            out += code;
        }
    }
    return out;
}

// One call prints one line, because a newline in either text is escaped; text meant to span lines
// goes through SayLines. It writes to stderr, which leaves stdout to a command's results.
void Say(const std::string& command, const std::string& message) {
    std::fprintf(stderr, "tarvo-cli %s: %s\n", EscapeControls(command).c_str(),
                 EscapeControls(message).c_str());
}

// "a\n\nb" gives three messages, the middle one empty. A newline at the very end adds no empty
// message, and empty text prints nothing.
void SayLines(const std::string& command, const std::string& lines) {
    for (std::size_t at = 0; at < lines.size();) {
        // Without a further newline find returns npos, which min turns into the end of the text.
        const std::size_t end = std::min(lines.find('\n', at), lines.size());
        Say(command, lines.substr(at, end - at));
        at = end + 1;
    }
}

int Failed(const std::string& command, const std::string& message) {
    Say(command, message);
    return kExitFailed;
}

int UsageError(const std::string& command, const std::string& message) {
    Say(command, message);
    // Every wrong command line is answered with how it goes, unless the
    // message was that already.
    if (message.find("usage: ") == std::string::npos) {
        // A registered usage may carry a description after three spaces, as that of spectrum does;
        // the cut there keeps the syntax alone. Without such a gap find gives npos and the whole
        // text is printed.
        for (const Command& c : Registry())
            if (c.name == command) Say(command, "usage: tarvo-cli " + c.usage.substr(0, c.usage.find("   ")));
    }
    return kExitUsage;
}

// On false the reason has already been printed, so the caller only has to stop. lstat looks at the
// name itself, so a link whose target is gone still counts as something that would be replaced.
bool MayReplace(const std::string& command, const Args& args, const std::string& path) {
    struct stat st {};
    if (HasFlag(args, "--force") || ::lstat(path.c_str(), &st) != 0) return true;
    std::string what = "it is not a document this program reads";
    tarvo::LifFileContents listing;
    // Only the record count is wanted for the message, so the samples are not asked for. A file
    // that cannot be read as a document keeps the wording set above.
    if (tarvo::ReadLifFile(path, listing, tarvo::LifSamples::CountsOnly).ok) {
        const int records = std::max(0, listing.recordCount);
        what =
            listing.emptyFile ? "it is empty" : "its " + std::to_string(records) + " record(s) would be lost";
    }
    Failed(command, path + " exists (" + what + "); give --force to replace it");
    return false;
}

// Naming an input as the output is a mistake in the command line and gets the usage exit code; the
// other errors count as failures of the work.
int OutputRefused(const std::string& command, int err, const std::string& path) {
    const std::string message = OutputErrorMessage(err, path, "cannot write " + path);
    return err == kOutputIsInput ? UsageError(command, message) : Failed(command, message);
}

// Prints the first fault it finds and returns false, so the caller returns kExitUsage without a
// message of its own. Once it has passed, OptionValue can rely on each value option standing once
// with a value behind it.
bool OnlyKnownOptions(const std::string& command, const Args& args,
                      const std::vector<std::string>& valueOptions, const std::vector<std::string>& flags) {
    auto among = [](const std::string& a, const std::vector<std::string>& names) {
        for (const auto& n : names)
            if (a == n) return true;
        return false;
    };
    std::vector<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" is an ordinary word, not an option.
        const bool option = a.size() > 1 && a[0] == '-';
        if (option && among(a, seen)) {
            // Which of two values was meant is a guess the program does not make.
            UsageError(command, a + " is given more than once");
            return false;
        }
        if (among(a, valueOptions)) {
            seen.push_back(a);
            // An option's value is never the next option: "--svg --png x" is
            // a missing value, not an SVG named "--png".
            if (i + 1 == args.size() || (args[i + 1].size() > 1 && args[i + 1].compare(0, 2, "--") == 0)) {
                UsageError(command, a + " needs a value");
                return false;
            }
            // Steps over the value, so that it is not judged as an option itself: in "--from -0.5"
            // the value begins with a single dash and is accepted.
            ++i;
            continue;
        }
        if (option && !among(a, flags)) {
            UsageError(command, "unknown option " + a);
            return false;
        }
        if (option) seen.push_back(a);
    }
    return true;
}

// Needs the same valueOptions as OnlyKnownOptions; an option left out of the list would have its
// value counted as a file. With --png listed, "a.lif --png o.png b.lif" gives a.lif and b.lif.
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
    // The language is settled before args[0] is read as the command, since --lang may stand ahead
    // of it.
    tarvo::cli::Args args(argv + 1, argv + argc);
    std::string error;
    if (!tarvo::cli::ChooseLanguage(args, error)) {
        std::fprintf(stderr, "tarvo-cli: %s\n", error.c_str());
        return tarvo::cli::kExitUsage;
    }
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        // Help that was asked for is a result, on stdout with exit code 0; a call without a
        // command is an error, on stderr with 2.
        PrintUsage(args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    const std::string name = args[0];
    for (const auto& c : tarvo::cli::Registry()) {
        // The command gets only the words after its name, and what it returns is the exit code of
        // the process.
        if (c.name == name) return c.run(tarvo::cli::Args(args.begin() + 1, args.end()));
    }
    tarvo::cli::Say(name, "unknown command");
    PrintUsage(stderr);
    return tarvo::cli::kExitUsage;
}
