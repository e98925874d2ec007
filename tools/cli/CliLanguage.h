#pragma once
// The language of the core's texts that tarvo-cli prints: Chinese as the core
// writes them (the default) or English, chosen with "--lang en|zh" anywhere
// on the command line, else with TARVO_LANG. tarvo-cli's own messages are
// English in both. The English texts come from the core's catalogue
// (platform/Messages.h), the same the window uses.
#include <string>

#include "tools/cli/CliCommand.h"

namespace tarvo::cli {

inline constexpr char kLanguageChinese[] = "zh";
inline constexpr char kLanguageEnglish[] = "en";

// Takes "--lang VALUE" out of args and installs the language it names (else
// TARVO_LANG's, else Chinese). False, with the reason in error, when VALUE is
// missing or names no language of the program.
bool ChooseLanguage(Args& args, std::string& error);

// "zh" or "en": the language installed.
const std::string& Language();
void InstallLanguage(const std::string& lang);

}  // namespace tarvo::cli
