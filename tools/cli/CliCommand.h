#pragma once
// tarvo-cli's subcommands register themselves here, one file per command
// group, so that main() stays a dispatcher.
#include <functional>
#include <optional>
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

// Exit codes of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // the command could not do its work
inline constexpr int kExitUsage = 2;   // the command line is wrong
// record: the collector vanished (the run is stored), did not answer on the
// port given, or sent nothing usable (nothing is recorded)
inline constexpr int kExitDeviceLost = 3;

// Control characters (a file name may hold ESC, CR, LF) as C escapes: a
// message stays one line and never drives the terminal.
std::string EscapeControls(const std::string& text);
// Every message goes to stderr as "tarvo-cli COMMAND: message", one line.
void Say(const std::string& command, const std::string& message);
// Each line of a message of several lines (the core's, of fixed names) said
// on its own.
void SayLines(const std::string& command, const std::string& lines);

// Every error goes to stderr as "tarvo-cli COMMAND: message". Failed returns
// kExitFailed, UsageError kExitUsage after the command's usage line.
int Failed(const std::string& command, const std::string& message);
int UsageError(const std::string& command, const std::string& message);

// An output file that cannot be written (AtomicOutput::Begin's or
// CheckOutput's err): one of the inputs is a usage error, the rest failures.
int OutputRefused(const std::string& command, int err, const std::string& path);

// Commands that make a document replace an existing file only with --force:
// false (the refusal printed, saying what would be lost) otherwise.
bool MayReplace(const std::string& command, const Args& args, const std::string& path);

// Refuses (printing a usage error) any "--option" that is neither one of the
// valueOptions (which take a value) nor one of the flags.
bool OnlyKnownOptions(const std::string& command, const Args& args,
                      const std::vector<std::string>& valueOptions,
                      const std::vector<std::string>& flags = {});

// A record number as typed: digits only (no sign, no blank), 1-based.
std::optional<int> RecordNumber(const std::string& text);

// Value of "--name VALUE" in args, or fallback when absent.
std::string OptionValue(const Args& args, const std::string& name, const std::string& fallback = "");
bool HasFlag(const Args& args, const std::string& name);
// Arguments that are neither options nor option values ("--x V" pairs are
// skipped for the names in valueOptions).
Args Positionals(const Args& args, const std::vector<std::string>& valueOptions);

}  // namespace tarvo::cli
