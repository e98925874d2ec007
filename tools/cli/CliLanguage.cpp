/*
 * Holds the one language setting of the process and takes it from the command line or the
 * environment. ChooseLanguage strips its option from args, so it has to run before the arguments
 * are handed to a command that would refuse --lang.
 */
#include "tools/cli/CliLanguage.h"

#include <cstdlib>
#include <vector>

#include "platform/Messages.h"

namespace tarvo::cli {

namespace {

// A function-local static is built on first use, so the language can be read even while other
// globals are still being initialised.
std::string& Installed() {
    static std::string lang = kLanguageChinese;
    return lang;
}

}  // namespace

const std::string& Language() {
    return Installed();
}

void InstallLanguage(const std::string& lang) {
    const bool english = lang == kLanguageEnglish;
    // Any name but "en" becomes "zh", which keeps this string and the catalogue's language in
    // step.
    Installed() = english ? kLanguageEnglish : kLanguageChinese;
    SetShownLanguage(english ? tarvo::Language::English : tarvo::Language::Chinese);
}

bool ChooseLanguage(Args& args, std::string& error) {
    std::string chosen;
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] != "--lang") {
            ++i;
            continue;
        }
        if (i + 1 == args.size()) {
            error = "--lang needs a language (en or zh)";
            return false;
        }
        chosen = NormalizeLanguageName(args[i + 1]);
        if (chosen.empty()) {
            error = "--lang is en or zh, not '" + args[i + 1] + "'";
            return false;
        }
        // The index stays put after the erase because the next argument moves into its place: in
        // {info, --lang, en, a.lif}, index 1 then holds a.lif. A repeated --lang is removed too,
        // and the last one wins.
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    if (chosen.empty()) {
        // A value the program does not know leaves the default, as in the window.
        const char* env = std::getenv("TARVO_LANG");
        chosen = NormalizeLanguageName(env ? env : "");
    }
    InstallLanguage(chosen.empty() ? kLanguageChinese : chosen);
    return true;
}

}  // namespace tarvo::cli
